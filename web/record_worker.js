// Reads and sums up a board's saved games off the page's main thread. The board sends each
// look's files ({look, files: [{name, address, size, modified}], last}); this worker answers with
// their records, as orbalune-replay --info gives them, a batch at a time ({look, records:
// [[name, record]], done}). What it summed up is kept in the browser's storage by address, size
// and time, with the checkpoint to sum up what the file gains from: a file unchanged since is not
// read again, and one that grew has only its new bytes fetched and read.

import {bodyOf, headerOf, same} from './follow.js';
import createReader from './orbalune_reader.js';
import {Storage} from './storage.js';

const READS_AT_ONCE = 3;    // files fetched at once by each worker
const LOOKED_UP_AT_ONCE = 100;  // kept records read in one transaction
const ANSWER_MS = 100;      // records answered and kept at most this often
const TAIL = 64;            // the last bytes kept of a file, to see that it only grew since
const KEPT_VERSION = 2;     // of what is kept: other versions are read again

let reader = null;  // made when a file is first read: a visit that reads none needs none
const storage = Storage.open().catch(() => null);
const waiting = [];  // the files still to read, in order
let reading = false;
const answers = [];  // [name, record] not yet sent
const toKeep = [];   // [address, known] not yet kept
let answering = null;
let look = 0;  // the look being read
let answered = false;  // whether some of its records were sent
let lastPart = false;  // whether its last files came

// A module's C string, freed.
function takeString(module, pointer) {
  const text = module.UTF8ToString(pointer);
  module._free(pointer);
  return text;
}

// Calls the reader's `name` with `args` and two places for the checkpoint it hands back: the
// record, and the checkpoint's bytes (or null); null if it returned none.
function summed(module, name, types, args) {
  const out = module._malloc(8);
  const json = module.ccall(name, 'number', [...types, 'number', 'number'], [...args, out, out + 4]);
  const at = module.HEAP32[out / 4] >>> 0;
  const checkpoint = at ? module.HEAPU8.slice(at, at + module.HEAP32[out / 4 + 1]) : null;
  module._free(at);
  module._free(out);
  return json ? {record: JSON.parse(takeString(module, json)), checkpoint} : null;
}

function sumUp(module, name, bytes) {
  const path = `/board/${name.replaceAll('/', '\u2215')}`;
  module.FS.mkdirTree('/board');
  module.FS.writeFile(path, bytes);
  try {
    return summed(module, 'orbalune_sum_up', ['string'], [path]);
  } finally {
    module.FS.unlink(path);
  }
}

function sumUpMore(module, checkpoint, more) {
  const from = module._malloc(checkpoint.length + more.length);
  module.HEAPU8.set(checkpoint, from);
  module.HEAPU8.set(more, from + checkpoint.length);
  try {
    return summed(module, 'orbalune_sum_up_more', ['number', 'number', 'number', 'number'],
                  [from, checkpoint.length, from + checkpoint.length, more.length]);
  } finally {
    module._free(from);
  }
}

// The bytes the file at `address` gained since it was `known`, or null if it did more than
// grow (its header or its last bytes changed) or the server sends whole files only.
async function gained(address, known) {
  const head = await fetch(address, {
    cache: 'no-store',
    headers: {Range: `bytes=0-${known.header.length - 1}`},
  });
  // A server that sends the whole file instead is not read on here: the whole file is, within
  // the page's limit.
  if (head.status !== 206) {
    await head.body?.cancel();
    return null;
  }
  if (!same(await bodyOf(head), known.header)) {
    return null;
  }
  const from = known.size - known.tail.length;
  const response = await fetch(address, {cache: 'no-store', headers: {Range: `bytes=${from}-`}});
  if (response.status !== 206) {
    await response.body?.cancel();
    return null;
  }
  const bytes = await bodyOf(response, from);
  return same(bytes.subarray(0, known.tail.length), known.tail) ?
    bytes.subarray(known.tail.length) : null;
}

// The file's record, and what to keep of it for the next look (null: nothing).
async function read(file, known) {
  reader ??= createReader();  // made while the file is fetched
  if (known?.version === KEPT_VERSION && known.checkpoint && known.size < file.size) {
    const more = await gained(file.address, known);
    const sum = more && sumUpMore(await reader, known.checkpoint, more);
    if (sum) {
      return {record: sum.record, keep: {...known, ...sum, size: file.size,
        modified: file.modified, tail: tailOf(known.tail, more)}};
    }
  }
  const response = await fetch(file.address, {cache: 'no-store'});
  if (!response.ok) {
    await response.body?.cancel();
    throw new Error(`${response.status} ${response.statusText}`);
  }
  const bytes = await bodyOf(response);
  const sum = sumUp(await reader, file.name, bytes);
  const header = headerOf(bytes);
  return {record: sum.record, keep: sum.record.failure ? null : {version: KEPT_VERSION,
    size: bytes.length, modified: file.modified, record: sum.record, checkpoint: sum.checkpoint,
    header, tail: bytes.slice(Math.max(header.length, bytes.length - TAIL))}};
}

// The last bytes of a file whose last were `tail` before it gained `more`.
function tailOf(tail, more) {
  const joined = new Uint8Array(tail.length + more.length);
  joined.set(tail);
  joined.set(more, tail.length);
  return joined.slice(Math.max(0, joined.length - TAIL));
}

function answer(name, record, keep) {
  answers.push([name, record]);
  if (keep) {
    toKeep.push([keep.address, keep.known]);
  }
  // The first records of a look at once: the board shows something as soon as it can.
  answering ??= setTimeout(sendAnswers, answered ? ANSWER_MS : 0);
}

// Sends the records summed up since last, and keeps what is to be kept. `done`: the look's
// every file is answered (said even with no records left to send).
function sendAnswers(done = false) {
  clearTimeout(answering);
  answering = null;
  answered = !done;
  if (answers.length > 0 || done) {
    postMessage({look, records: answers.splice(0), done});
  }
  const keeping = toKeep.splice(0);
  if (keeping.length > 0) {
    // Only a shortcut for the next look: a storage that refuses costs a read then.
    storage.then((kept) => kept?.keepRecords(keeping)).catch(() => {});
  }
}

// Reads what waits, a batch at a time: the batch's kept records looked up at once, then its files
// read, a few at once.
async function readWaiting() {
  reading = true;
  while (waiting.length > 0) {
    const batch = waiting.splice(0, LOOKED_UP_AT_ONCE);
    const kept = await storage;
    const known = await kept?.readRecords(batch.map((file) => file.address))
        .catch(() => null) ?? [];
    let next = 0;
    const readOn = async () => {
      for (let at = next++; at < batch.length; at = next++) {
        const file = batch[at];
        const before = known[at] ?? null;
        if (before?.version === KEPT_VERSION && before.size === file.size &&
            before.modified === file.modified) {
          answer(file.name, before.record, null);
          continue;
        }
        try {
          const {record, keep} = await read(file, before);
          answer(file.name, record, keep && {address: file.address, known: keep});
        } catch (error) {
          answer(file.name, {failure: error.message}, null);
        }
      }
    };
    await Promise.all(Array.from({length: READS_AT_ONCE}, readOn));
  }
  reading = false;
  sendAnswers(lastPart);
}

// The board sends a look's files in parts, the last marked so; the look is done once its last
// part is and every file is answered. A new look comes once the last is done.
onmessage = ({data}) => {
  if (data.look !== look) {
    look = data.look;
    answered = false;
  }
  lastPart = data.last;
  for (const file of data.files) {
    waiting.push(file);
  }
  if (!reading) {
    if (waiting.length > 0) {
      readWaiting();
    } else {
      sendAnswers(lastPart);
    }
  }
};
