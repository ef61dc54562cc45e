// A shared board's link opens the browser game straight onto its board, in headless Chromium at a
// phone's size, at start and in a page already open; a damaged link only says so.
//
//   node tests/web/share.mjs BUILD_DIR CODE
//
// CODE is a light-out level's board code (quiltra --level-code Resources/TextFiles/Invert/N.txt).
// Prints one line per check and "N passed, N failed"; exits 1 when a check failed.
import { GamePage, launchPhone, report, serveSite } from "./page.mjs";

const [buildDir, code] = process.argv.slice(2);
if (!buildDir || !code) {
  console.error("usage: share.mjs BUILD_DIR CODE");
  process.exit(2);
}
const checks = report();
const { check } = checks;
const site = await serveSite(buildDir);

// Opens the page at a link in a browser of its own (its own storage) and returns what the game logged.
async function openAt(hash) {
  const browser = await launchPhone({ scale: 2 });
  try {
    const game = await GamePage.open(browser.context, checks, site.url + hash);
    await game.wait(1500);
    return game.log.join("\n");
  } finally {
    await browser.close();
  }
}

// A link opened while the page is already open (a shared board tapped with the game open in a tab) changes
// only the address's hash: the same page opens the board, as a link at start does, in the middle of a
// board too; a damaged link only says so; back and forward still work as the page's own.
async function openWhileOpen(damaged) {
  const browser = await launchPhone({ scale: 2 });
  try {
    const game = await GamePage.open(browser.context, checks, site.url + "#play=" + code);
    await game.page.evaluate(() => { window.quiltraTestSamePage = true; });
    const opened = (since) => game.log.slice(since).filter((l) => l.includes("opening a shared Invert board")).length;
    const follow = async (hash, fragment) => {
      const mark = game.log.length;
      await game.page.goto(site.url + hash);
      return (await game.waitFor(() => game.logged(fragment, mark), 8000)) ? mark : -1;
    };
    const presses = async () => ((await game.dump()).match(/ board=\S+ presses=(\d+)/) || [])[1];
    const onBoard = () => game.active("InvertBoard/Cell[2,2]");
    const samePage = () => game.page.evaluate(() => window.quiltraTestSamePage === true);
    check(opened(0) === 1 && await onBoard(), "a page opened at a link starts on its board");
    let mark = game.log.length;
    await game.page.goBack();
    await game.wait(800);
    check(!(await onBoard()) && opened(mark) === 0 && await samePage(),
      "back from the start link's board is the game's back key");
    check(await follow("#play=" + code, "opening a shared Invert board") >= 0,
      "the same link opened in the open page opens its board");
    await game.tap("InvertBoard/Cell[2,2]");
    check(await presses() === "1", "a press on the board counts", await presses());
    check(await follow("#play=" + code, "opening a shared Invert board") >= 0,
      "the same link again, mid-board, opens it again");
    check(await presses() === "0", "on a fresh board, as at start", await presses());
    check(await samePage() && await game.page.evaluate(() => location.hash === ""),
      "in the same page, the link's hash gone from the address");
    const refused = await follow("#play=" + damaged, "refused (checksum");
    check(refused >= 0, "a damaged link in the open page is refused with its reason");
    await game.wait(300);
    const after = game.log.slice(refused).join("\n");
    check(after.includes("toast: This board code is damaged or incomplete."), "with its message");
    check(!after.includes(damaged) && opened(refused) === 0, "and nothing else happens");
    check(await onBoard(), "the board stays in play");
    await game.page.goForward();
    await game.wait(800);
    check(await onBoard() && game.page.url() === site.url, "forward onto a link already opened changes nothing",
      game.page.url());
    // A link that comes while the page is hidden (as the page sees it) opens once it is shown again.
    await game.setHidden(true);
    mark = game.log.length;
    await game.page.goto(site.url + "#play=" + code);
    await game.wait(1500);
    check(opened(mark) === 0, "a link opened while the page is hidden waits");
    await game.setHidden(false);
    check(await game.waitFor(() => opened(mark) === 1) && await onBoard(), "and opens once the page is shown");
    await game.page.goBack();
    await game.wait(800);
    check(!(await onBoard()) && await samePage(), "back after the links is the game's back key, in the same page");
    await game.page.goBack().catch(() => {});
    await game.wait(1500);
    check(game.page.url() === "about:blank", "and back on the menu leaves the page, as without links",
      game.page.url());
    check(game.scriptErrors().length === 0, "no script error", game.scriptErrors().join(" | "));
  } finally {
    await browser.close();
  }
}

try {
  const shared = await openAt("#play=" + code);
  check(shared.includes("opening a shared Invert board"), "#play=CODE opens its board",
    shared.split("\n").slice(-5).join(" | "));
  const damaged = code.slice(0, 8) + (code[8] === "A" ? "B" : "A") + code.slice(9);
  const refused = await openAt("#play=" + damaged);
  check(refused.includes("refused (checksum"), "a damaged link is refused with its reason");
  check(refused.includes("toast: This board code is damaged or incomplete."), "and one message");
  check(!refused.includes(damaged), "the link's text is not logged");
  await openWhileOpen(damaged);
} catch (e) {
  check(false, "the links were opened", e.message);
} finally {
  site.close();
}
process.exit(checks.finish());
