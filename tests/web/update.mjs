// A new version of the site is the one a player gets at the next start, every time: in headless
// Chromium at a phone's size, a player opens version 1, comes back once the site has moved to version 2
// (its worker fetches the new version in the background), leaves the page a few seconds and reloads.
//
//   node tests/web/update.mjs BUILD_DIR [ROUNDS]
//
// The two versions are copies of the built site (BUILD_DIR/site) that differ in the worker's version and
// a marker in the page. The hand-over used to stick now and then (about one start in three to six), so
// several players, each in a browser of their own, go through it at once. Prints one line per check and
// "N passed, N failed"; exits 1 when a check failed.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { GamePage, launchPhone, report, serveSite } from "./page.mjs";

const [buildDir, roundsArg] = process.argv.slice(2);
if (!buildDir) {
  console.error("usage: update.mjs BUILD_DIR [ROUNDS]");
  process.exit(2);
}
const rounds = Number(roundsArg || 8);
const checks = report();
const { check } = checks;
const built = path.resolve(buildDir, "site");
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "quiltra-web-update-"));

// Version N of the site: a copy of the built files, with the worker and the page written anew.
function version(n) {
  const dir = path.join(scratch, "v" + n);
  fs.cpSync(built, dir, { recursive: true });
  for (const name of ["sw.js", "index.html"]) {
    for (const suffix of ["", ".br", ".gz"]) fs.rmSync(path.join(dir, name + suffix), { force: true });
  }
  const worker = fs.readFileSync(path.join(built, "sw.js"), "utf8");
  const renamed = worker.replace(/^const VERSION = "(.*)";/m, `const VERSION = "$1-v${n}";`);
  if (renamed === worker) throw new Error("update.mjs: the worker names no VERSION");
  fs.writeFileSync(path.join(dir, "sw.js"), renamed);
  const page = fs.readFileSync(path.join(built, "index.html"), "utf8");
  fs.writeFileSync(path.join(dir, "index.html"), page.replace("<head>", `<head><meta name="build" content="v${n}">`));
  return dir;
}

const versions = [version(1), version(2)];

// One player: their own server (whose site is a link moved from version 1 to 2) and their own browser.
async function player(round) {
  const dir = path.join(scratch, "player" + round);
  fs.mkdirSync(dir);
  const site = path.join(dir, "site");
  fs.symlinkSync(versions[0], site);
  const server = await serveSite(dir);
  const browser = await launchPhone({ scale: 2 });
  try {
    const game = await GamePage.open(browser.context, checks, server.url);
    const build = () => game.page.evaluate(() => document.querySelector("meta[name=build]")?.content || "");
    await game.wait(3000);
    const first = await build();
    fs.rmSync(site);
    fs.symlinkSync(versions[1], site);
    await game.open(server.url);
    const second = await build();
    await game.wait(4000);
    // The page of version 1 plays on under the new worker, which must keep version 1's cache for it.
    const kept = await game.page.evaluate(async () => (await caches.keys()).join(" "));
    await game.page.reload({ waitUntil: "commit" });
    await game.ready();
    const third = await build();
    return { first, second, third, kept, errors: game.log.filter((l) => l.startsWith("page error")) };
  } finally {
    await browser.close();
    server.close();
  }
}

try {
  const results = await Promise.all(Array.from({ length: rounds }, (_, i) => player(i)));
  check(results.every((r) => r.first === "v1"), "each player starts on version 1", results.map((r) => r.first).join(" "));
  const taken = results.filter((r) => r.third === "v2").length;
  check(taken === rounds, "the new version is the one the next start plays",
    `${taken} of ${rounds} starts took it (visits: ${results.map((r) => `${r.first}>${r.second}>${r.third}`).join(" ")})`);
  const lost = results.filter((r) => !/-v1\b/.test(r.kept) || !/-v2\b/.test(r.kept)).map((r) => r.kept);
  check(lost.length === 0, "version 1's files stay kept for its page beside version 2's", lost.join("; "));
  const errors = results.flatMap((r) => r.errors);
  check(errors.length === 0, "no script errors on the page", errors.join("; "));
} finally {
  fs.rmSync(scratch, { recursive: true, force: true });
}
process.exit(checks.finish());
