// The board of a host's games: every saved game in a folder of the site, as orbalune-replay
// --info lists them, the deepest first, sortable by any column, a page of PAGE_ROWS at a time,
// kept up to date. The folder's files are learned from the server's own listing of it, which
// must be nginx's in JSON (autoindex_format json). Workers read and sum up the files, off the
// page's main thread, each file always by the same worker (which keeps what it read for the next
// visit); the page only draws, at most every DRAW_MS, so that a folder of thousands keeps it
// responsive.

import {LARGEST_GAME, LIVE_MS, TOO_LARGE} from './follow.js';

const LOOK_MS = 10000;
const MOST_WORKERS = 4;
const LISTED_AT_ONCE = 1000;  // the listing's entries taken at a time
const DRAW_MS = 50;
const PAGE_ROWS = 50;
const BEING_PLAYED = 'being played now';

// A file name's worker of `count`: the same at every look, so that a file is read by one worker
// at a time.
function workerOf(name, count) {
  let hash = 0;
  for (let at = 0; at < name.length; ++at) {
    hash = (hash * 31 + name.charCodeAt(at)) >>> 0;
  }
  return hash % count;
}

// Lets the page draw and answer between two slices of a long piece of work.
const nextTask = () => new Promise((resolve) => setTimeout(resolve));

// The workers that read and sum up games (record_worker.js), as many as the processors allow.
class RecordWorkers {
  // `summed(records)`: the [name, record] pairs of a batch, as each arrives.
  constructor(summed, say) {
    this.looks = 0;
    const count = Math.min(MOST_WORKERS, Math.max(2, navigator.hardwareConcurrency || 2));
    this.workers = Array.from({length: count}, () => {
      const worker = new Worker(new URL('./record_worker.js', import.meta.url), {type: 'module'});
      worker.onmessage = ({data: {look, records, done}}) => {
        summed(records);
        if (done && look === this.looks) {
          worker.finished();
        }
      };
      // A worker that cannot start, or stopped, reads nothing more: its games are left out,
      // and the looks go on without it.
      worker.onerror = (event) => {
        say(`The board's reader stopped: ${event.message}`);
        worker.stopped = true;
        worker.finished?.();
      };
      return worker;
    });
  }

  // A new look: `read(files)` ({name, address, size, modified}) hands files on to be read, as
  // often as needed; `done()` resolves once every file handed on is summed up.
  look() {
    const look = ++this.looks;
    const post = (files, last) => {
      const shares = this.workers.map(() => []);
      for (const file of files) {
        shares[workerOf(file.name, shares.length)].push(file);
      }
      this.workers.forEach((worker, at) => {
        if (shares[at].length > 0 || last) {
          worker.postMessage({look, files: shares[at], last});
        }
      });
    };
    return {
      read: (files) => post(files, false),
      done: () => {
        const finished = this.workers.map((worker) => new Promise((resolve) => {
          worker.finished = resolve;
          if (worker.stopped) {
            resolve();
          }
        }));
        post([], true);
        return Promise.all(finished);
      },
    };
  }
}

// Made once: a format made for each of thousands of cells takes longer than all else. WHEN
// shows what Date's toLocaleString does.
const WHEN = new Intl.DateTimeFormat(undefined, {year: 'numeric', month: 'numeric',
  day: 'numeric', hour: 'numeric', minute: 'numeric', second: 'numeric'});
const COUNT = new Intl.NumberFormat('en-US');

// The columns: a title, and how a game's record gives the cell and the order.
const COLUMNS = [
  ['Player', (game) => game.player],
  // A daily game's seed is shown as its day, as --info shows it.
  ['Seed', (game) => game.record.seed, (game) => game.record.day ?? game.record.seed],
  ['Keys', (game) => game.record.keys],
  ['Dungeon', (game) => game.record.dungeon],
  ['Level', (game) => game.record.level],
  ['HP', (game) => game.record.hp, (game) => `${game.record.hp}/${game.record.maxHp}`],
  ['Mokels', (game) => game.record.mokels],
  ['Orbalunes', (game) => game.record.orbalunes],
  ['Deaths', (game) => game.record.deaths],
  ['Resurrections', (game) => game.record.resurrections],
  ['Now', (game) => game.now],
  ['Last played', (game) => game.modified, (game) => WHEN.format(game.modified)],
];

// What a game is doing: for the same file, it changes with time alone.
const NOW_COLUMN = COLUMNS.findIndex(([title]) => title === 'Now');

// Today's date in UTC as the number YYYYMMDD: everyone's seed of the day.
export function todaysSeed() {
  const now = new Date();
  return now.getUTCFullYear() * 10000 + (now.getUTCMonth() + 1) * 100 + now.getUTCDate();
}

export class Board {
  // `folder`: the games folder's address on this site. `table`: the element to draw in, and
  // `pages` the one for the count of games and the buttons to the other pages of the table.
  // `watch(url)`: watches a game, following it if it is played.
  constructor(folder, table, pages, {say, watch}) {
    this.folder = new URL(folder, location.href);
    this.folderAddress = new URL('.', this.folder).href;
    this.table = table;
    this.pages = pages;
    this.say = say;
    this.watch = watch;
    this.games = new Map();  // by file name
    this.sortBy = 3;         // the dungeon
    this.descending = true;
    this.todayOnly = false;
    this.page = 0;
    this.order = null;         // the games shown, in order, as last drawn (null: to be sorted)
    this.orderDay = 0;         // today's seed when they were sorted
    this.changed = new Set();  // games summed up, or gone, since
    this.drawing = null;  // the next drawing of the table, once one is due
    this.drawn = '';      // what the table shows, to leave it be while nothing changes
    this.drawTook = -1;   // how long the last drawing took, in milliseconds (none yet: -1)
  }

  async start() {
    if (this.folder.origin !== location.origin) {
      throw new Error(`${this.folder}: only a folder of this site can be shown`);
    }
    this.records = new RecordWorkers((records) => this.summed(records), this.say);
    let unreachable = false;
    for (;;) {
      // A listing that cannot be had is asked for again, and the board goes on once it is.
      try {
        await this.look();
        if (unreachable) {
          this.say('');
          unreachable = false;
        }
      } catch (error) {
        this.say(`${this.folder}: ${error.message}; looking again every ${LOOK_MS / 1000} ` +
                 'seconds');
        unreachable = true;
      }
      // Whether a game is being played changes with time alone.
      this.drawSoon();
      await new Promise((resolve) => setTimeout(resolve, LOOK_MS));
    }
  }

  show(todayOnly) {
    this.todayOnly = todayOnly;
    this.order = null;
    this.page = 0;
    this.draw();
  }

  summed(records) {
    for (const [name, record] of records) {
      const game = this.games.get(name);
      if (game) {
        game.record = record;
        game.size = game.listedSize;
        this.changed.add(game);
      }
    }
    this.drawSoon();
  }

  // Draws the table soon, once for all the games summed up meanwhile: at once until it shows a
  // game, then DRAW_MS after the last drawing, or four times as long as that drawing took, so
  // that drawing takes a fifth of the page's time at most.
  drawSoon() {
    this.drawing ??= setTimeout(() => {
      this.drawing = null;
      const start = performance.now();
      this.draw();
      if (this.table.rows.length > 1) {
        this.drawTook = performance.now() - start;
      }
    }, this.drawTook < 0 ? 0 : Math.max(DRAW_MS, 4 * this.drawTook));
  }

  // The folder's listing, then what each file gained; throws if the listing cannot be had.
  async look() {
    let response;
    try {
      response = await fetch(this.folder, {cache: 'no-store'});
    } catch (error) {
      throw new Error(`the server does not answer (${error.message})`);
    }
    let listing = null;
    try {
      listing = response.ok ? await response.json() : null;
    } catch {
      listing = null;
    }
    const files = Array.isArray(listing) &&
        listing.every((entry) => typeof entry?.name === 'string' && typeof entry.type === 'string');
    if (!files) {
      throw new Error(response.ok ? 'not nginx\'s listing of a folder in JSON ' +
          '(autoindex_format json), the one the board reads' :
          `${response.status} ${response.statusText}`);
    }
    const seen = new Set();
    const reading = this.records.look();
    for (let first = 0; first < listing.length; first += LISTED_AT_ONCE) {
      if (first > 0) {
        await nextTask();
      }
      reading.read(this.listed(listing.slice(first, first + LISTED_AT_ONCE), seen));
    }
    for (const name of this.games.keys()) {
      if (!seen.has(name)) {
        this.changed.add(this.games.get(name));
        this.games.delete(name);
      }
    }
    this.drawSoon();
    await reading.done();
  }

  // Takes in `entries` of the folder's listing, each game's name added to `seen`; the files to
  // read: those new, or changed since they were read.
  listed(entries, seen) {
    const toRead = [];
    for (const entry of entries) {
      if (entry.type !== 'file' || !entry.name.endsWith('.game')) {
        continue;
      }
      seen.add(entry.name);
      const game = this.games.get(entry.name) ??
          {name: entry.name, player: entry.name.slice(0, -5), size: -1, modified: 0};
      this.games.set(entry.name, game);
      const modified = Date.parse(entry.mtime) || 0;
      // A name that is not UTF-8 reaches the page with U+FFFD in it, which names no file.
      const failure = entry.name.includes('\uFFFD') ? 'its file name is not UTF-8 text, which ' +
          'a page cannot ask a server for' : entry.size > LARGEST_GAME ? TOO_LARGE : null;
      if (failure) {
        game.record = {failure};
        this.changed.add(game);
      } else if (entry.size !== game.size || modified !== game.modified ||
                 game.record === undefined) {
        game.listedSize = entry.size;
        toRead.push({name: entry.name, address: this.address(game), size: entry.size, modified});
      }
      game.modified = modified;
    }
    return toRead;
  }

  // A game's address: its name, a path's one segment, after the folder's.
  address(game) {
    return this.folderAddress + encodeURIComponent(game.name);
  }

  // The games to show, in the order chosen; games still being read for the first time are left
  // out until they are summed up. The order is kept between drawings: a board of thousands is
  // sorted again only when its order is changed, and each game summed up since is placed in it.
  shown() {
    const today = todaysSeed();
    const wanted = (game) => game.record !== undefined && this.games.get(game.name) === game &&
        (!this.todayOnly || game.record.seed === today);
    const [, key] = COLUMNS[this.sortBy];
    const keyed = (game) => {
      game.sortKey = game.record.failure ? game.name : key(game);
      return game;
    };
    if (this.order === null || this.sortBy === NOW_COLUMN || today !== this.orderDay) {
      const games = [...this.games.values()].filter(wanted);
      games.forEach((game) => this.tellNow(game));
      this.order = games.map(keyed).sort(this.compare);
      this.orderDay = today;
    } else if (this.changed.size > 0) {
      this.order = this.order.filter((game) => !this.changed.has(game));
      for (const game of this.changed) {
        if (wanted(game)) {
          this.order.splice(this.placeOf(keyed(this.tellNow(game))), 0, game);
        }
      }
    }
    this.changed.clear();
    return this.order;
  }

  // Where `game` goes in the order: after every game before it.
  placeOf(game) {
    let [low, high] = [0, this.order.length];
    while (low < high) {
      const middle = (low + high) >> 1;
      [low, high] = this.compare(this.order[middle], game) <= 0 ? [middle + 1, high] :
        [low, middle];
    }
    return low;
  }

  // Games that could not be read last, by name, as --info puts them; the others by the column
  // chosen, then by name.
  compare = (a, b) => {
    if (Boolean(a.record.failure) !== Boolean(b.record.failure)) {
      return a.record.failure ? 1 : -1;
    }
    const order = a.sortKey < b.sortKey ? -1 : a.sortKey > b.sortKey ? 1 : 0;
    if (order !== 0) {
      return a.record.failure || !this.descending ? order : -order;
    }
    return a.name < b.name ? -1 : a.name > b.name ? 1 : 0;
  };

  // A page cannot see the lock the player's game holds: a file that grew lately is played.
  tellNow(game) {
    game.now = Date.now() - game.modified < LIVE_MS ? BEING_PLAYED : game.record.now;
    return game;
  }

  draw() {
    const games = this.shown();
    this.reading = 0;
    for (const game of this.games.values()) {
      this.reading += game.record === undefined ? 1 : 0;
    }
    const pageCount = Math.max(1, Math.ceil(games.length / PAGE_ROWS));
    this.page = Math.min(this.page, pageCount - 1);
    const first = this.page * PAGE_ROWS;
    const page = games.slice(first, first + PAGE_ROWS).map((game) => this.tellNow(game));
    this.drawPages(first, page.length, games.length);
    // The same table is not drawn again: a button being pressed stays where it is.
    const shown = JSON.stringify([this.sortBy, this.descending,
      page.map((game) => [game.name, game.modified, game.now, game.record])]);
    if (shown === this.drawn) {
      return;
    }
    this.drawn = shown;
    this.table.replaceChildren(this.heading(), ...page.map((game) => this.row(game)));
  }

  // "Games 101–200 of 2,345", with how many of the folder's are still being read, and buttons to
  // the pages before and after.
  drawPages(first, rows, count) {
    const number = (value) => COUNT.format(value);
    const text = (count === 0 ? 'No games' : `Games ${number(first + 1)}–${number(first + rows)} ` +
        `of ${number(count)}`) + (this.reading > 0 ? `; ${number(this.reading)} more being read` :
        '');
    const [previous, counted, next] = this.pagesParts();
    counted.textContent = text;
    previous.disabled = first === 0;
    next.disabled = first + rows >= count;
    this.pages.hidden = count <= PAGE_ROWS && this.reading === 0;
  }

  pagesParts() {
    if (this.pages.childElementCount === 0) {
      const button = (text, step) => {
        const pressed = document.createElement('button');
        pressed.type = 'button';
        pressed.textContent = text;
        pressed.onclick = () => {
          this.page += step;
          this.draw();
        };
        return pressed;
      };
      const counted = document.createElement('span');
      counted.className = 'count';
      this.pages.append(button('Previous', -1), ' ', counted, ' ', button('Next', 1));
    }
    return [this.pages.children[0], this.pages.children[1], this.pages.children[2]];
  }

  heading() {
    const head = document.createElement('tr');
    COLUMNS.forEach(([title], column) => {
      const cell = document.createElement('th');
      const sort = document.createElement('button');
      sort.type = 'button';
      sort.textContent = title + (column === this.sortBy ? (this.descending ? ' ▼' : ' ▲') : '');
      sort.onclick = () => {
        this.descending = column === this.sortBy ? !this.descending : column !== 0;
        this.sortBy = column;
        this.order = null;
        this.page = 0;
        this.draw();
      };
      cell.append(sort);
      head.append(cell);
    });
    return head;
  }

  row(game) {
    const row = document.createElement('tr');
    const player = document.createElement('button');
    player.type = 'button';
    player.className = 'player';
    player.textContent = game.player;  // a stranger's name: text, never markup
    player.onclick = () => this.watch(new URL(this.address(game)));
    row.insertCell().append(player);
    if (game.record.failure) {
      const reason = row.insertCell();
      reason.colSpan = COLUMNS.length - 1;
      reason.textContent = game.record.failure;
      return row;
    }
    for (const [, key, text] of COLUMNS.slice(1)) {
      row.insertCell().textContent = String((text ?? key)(game));
    }
    return row;
  }
}
