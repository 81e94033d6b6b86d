"""A host's board of more games than a page shows, served by nginx with the hosting recipe on
loopback, in headless Chromium: fifty games a page, the deepest dungeon first and games of the
same depth by name, as --info sums each up; Next and Previous turn the pages; games added to and
taken from the folder between two looks take their places in the order, and a column chosen
sorts all of them again.

usage: board_pages_test.py SITE_DIR RECIPE ORBALUNE_REPLAY TEST_DATA_DIR"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from browser import chromium, errors_in, say, wait_for  # noqa: E402
from nginx import start as start_nginx  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402

site, recipe, replay, data = sys.argv[1:5]
HEADER = b"file orbalune saved game\nformat 1\nrules 1\nseed 19\n\n"
GOLDEN = open(os.path.join(data, "golden.keys"), "rb").read()

work = tempfile.mkdtemp()
os.chmod(work, 0o755)  # nginx's workers read as another user when the test runs as root
games = os.path.join(work, "games")
os.mkdir(games)
os.chmod(games, 0o755)
dungeons = {}  # each game's dungeon, as --info says it, by player


def add(player, keys):
    path = os.path.join(games, player + ".game")
    with open(path, "wb") as file:
        file.write(HEADER + keys)
    os.chmod(path, 0o644)
    info = subprocess.run([replay, "--info", path], check=True, capture_output=True).stdout
    dungeons[player] = int(re.search(rb"dungeon #(\d+)", info).group(1))


def remove(player):
    os.remove(os.path.join(games, player + ".game"))
    del dungeons[player]


# The golden game cut at 57 lengths: games in dungeons 1 to 3, many as deep as others, their
# names in another order than their lengths.
for cut in range(57):
    add(f"p{cut * 37 % 57:02}", GOLDEN[:len(GOLDEN) * cut // 56])
shutil.copytree(site, os.path.join(work, "site"))
server, port = start_nginx(recipe, os.path.join(work, "site"), games, work)
browser = chromium(os.path.join(work, "profile"))


def order(deepest_first=True):
    return sorted(dungeons, key=lambda player: (-dungeons[player] if deepest_first
                                                else dungeons[player], player))


def shown():
    """The page's count of games, and the players of its rows."""
    return browser.execute_script(
        "return [document.querySelector('#board-pages .count')?.textContent,"
        " [...document.querySelectorAll('#board-table button.player')].map((b) => b.textContent)];")


def press(text):
    next(button for button in browser.find_elements(By.CSS_SELECTOR, "#board button")
         if button.text.startswith(text)).click()


try:
    browser.get(f"http://127.0.0.1:{port}/?games=/games/")
    assert len(set(dungeons.values())) > 1, dungeons
    wait_for("the first page", lambda: shown() == ["Games 1–50 of 57", order()[:50]])
    press("Next")
    wait_for("the second page", lambda: shown() == ["Games 51–57 of 57", order()[50:]])

    # Between two looks: three games added, two taken away; the page shown stays.
    add("aaron", GOLDEN)
    add("zoe", GOLDEN[:5])
    add("p30x", GOLDEN[:len(GOLDEN) // 2])
    remove(order()[3])
    remove(order()[55])
    wait_for("the next look", lambda: shown() == ["Games 51–58 of 58", order()[50:]], 30)
    press("Previous")
    wait_for("the first page again", lambda: shown() == ["Games 1–50 of 58", order()[:50]])

    # The dungeon's column again: the shallowest first, all games sorted anew.
    press("Dungeon")
    wait_for("the shallowest first", lambda: shown() == ["Games 1–50 of 58",
                                                          order(deepest_first=False)[:50]])
    errors = errors_in(browser)
    assert not errors, say(errors)
    print("board pages: ok")
except AssertionError:
    print(say(shown()))
    raise
finally:
    browser.quit()
    server.terminate()
    server.wait(10)
    shutil.rmtree(work, ignore_errors=True)
