// The page's reader of saved games, a module of its own beside the game's: it sums games up for
// the board, and plays a game's file through to the snapshot it resumes from. It never waits for
// keys, the clock or the page, so it is built without the page module's way of waiting
// (Asyncify) and with WebAssembly's own exceptions: it reads several times faster.
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>

#include "platform/programs/daily_seed.hpp"
#include "platform/replay/end_snapshot.hpp"
#include "platform/replay/recording.hpp"
#include "platform/replay/summary.hpp"
#include "platform/terminal/progress_line.hpp"

// The progress line's bytes, for the page's terminal while a long game is read.
EM_JS(void, orbalune_progress, (const char* bytes, int size), {
    if (Module.progress)
        Module.progress(HEAPU8.slice(bytes, bytes + size));
});

namespace {

// Hands what `text` holds to the page's terminal, and empties it.
void showProgress(std::ostringstream& text) {
    const std::string bytes = text.str();
    if (!bytes.empty()) {
        orbalune_progress(bytes.data(), static_cast<int>(bytes.size()));
        text.str({});
    }
}

char* copyOf(const std::string& bytes) {
    char* copy = static_cast<char*>(std::malloc(bytes.size()));
    std::memcpy(copy, bytes.data(), bytes.size());
    return copy;
}

}  // namespace

namespace {

// A game's record as --info gives it, in JSON (a string the caller frees): its seed (and its day,
// for a daily game's), keys, dungeon, level, hit points, mokels, Orbalunes, deaths and
// resurrections, what it is doing now, or why it could not be read. Never "being played now":
// the page knows that from when the file last grew.
char* recordJson(const orbalune::GameRecord& record) {
    std::ostringstream json;
    if (record.failure) {
        json << R"({"failure": )" << orbalune::jsonString(*record.failure) << '}';
    } else {
        const std::optional<std::string> day = orbalune::dayOfSeed(record.seed);
        json << R"({"seed": )" << record.seed << R"(, "day": )"
             << (day ? orbalune::jsonString(*day) : "null") << R"(, "keys": )" << record.keys
             << R"(, "dungeon": )" << record.dungeon << R"(, "level": )" << record.level
             << R"(, "hp": )" << record.hp << R"(, "maxHp": )" << record.maxHp << R"(, "mokels": )"
             << record.mokels << R"(, "orbalunes": )" << record.orbalunes << R"(, "deaths": )"
             << record.deaths << R"(, "resurrections": )" << record.resurrections << R"(, "now": )"
             << orbalune::jsonString(record.now) << '}';
    }
    return strdup(json.str().c_str());
}

// The summed game's record in JSON, its checkpoint handed over through `checkpoint` (the caller
// frees it) and `checkpointSize`: null and 0 if it has none.
char* handedOver(const orbalune::SummedGame& summed, char** checkpoint, int* checkpointSize) {
    *checkpoint = summed.checkpoint ? copyOf(*summed.checkpoint) : nullptr;
    *checkpointSize = summed.checkpoint ? static_cast<int>(summed.checkpoint->size()) : 0;
    return recordJson(summed.record);
}

}  // namespace

// The saved game at `path` summed up for the board: its record (see recordJson), and the
// checkpoint to sum up what its file gains from.
extern "C" EMSCRIPTEN_KEEPALIVE char* orbalune_sum_up(const char* path, char** checkpoint,
                                                      int* checkpointSize) {
    return handedOver(orbalune::sumUp(path), checkpoint, checkpointSize);
}

// A game summed up before, from its checkpoint (`from`, `fromSize` bytes), with the `moreSize`
// bytes `more` its file gained since: as orbalune_sum_up, or null if the checkpoint cannot be
// used (damaged, or of other rules), when the whole file must be summed up again.
extern "C" EMSCRIPTEN_KEEPALIVE char* orbalune_sum_up_more(const char* from, int fromSize,
                                                           const char* more, int moreSize,
                                                           char** checkpoint, int* checkpointSize) {
    const std::optional<orbalune::SummedGame> summed = orbalune::sumUpMore(
        {from, static_cast<std::size_t>(fromSize)}, {more, static_cast<std::size_t>(moreSize)});
    return summed ? handedOver(*summed, checkpoint, checkpointSize) : nullptr;
}

// The snapshot the game saved at `path` resumes from, as the game itself hands it over when it
// has caught up with the file: its bytes (the caller frees them) and their count in `size`, or
// null when there is none (a file that is no saved game, or one too short to have reached a
// command). A long file's progress is shown on the last of `rows` rows of `columns` columns.
extern "C" EMSCRIPTEN_KEEPALIVE char* orbalune_snapshot_at_end(const char* path, int rows,
                                                               int columns, int* size) {
    std::ostringstream progressText;
    orbalune::ProgressLine progress(progressText, rows, columns,
                                    orbalune::ProgressLine::Clock::now());
    const orbalune::EndSnapshot snapshot =
        orbalune::snapshotAtEnd(path, [&](std::size_t done, std::size_t total) {
            progress.update(done, total, orbalune::ProgressLine::Clock::now());
            showProgress(progressText);
        });
    progress.clear();
    showProgress(progressText);
    if (!snapshot.bytes) {
        return nullptr;
    }
    *size = static_cast<int>(snapshot.bytes->size());
    return copyOf(*snapshot.bytes);
}
