// A shared board's link opens the browser game straight onto its board, in headless Chromium at a
// phone's size; a damaged link leaves the menu with one message.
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

try {
  const shared = await openAt("#play=" + code);
  check(shared.includes("opening a shared Invert board"), "#play=CODE opens its board",
    shared.split("\n").slice(-5).join(" | "));
  const damaged = code.slice(0, 8) + (code[8] === "A" ? "B" : "A") + code.slice(9);
  const refused = await openAt("#play=" + damaged);
  check(refused.includes("refused (checksum"), "a damaged link is refused with its reason");
  check(refused.includes("toast: This board code is damaged or incomplete."), "and one message");
  check(!refused.includes(damaged), "the link's text is not logged");
} catch (e) {
  check(false, "the links were opened", e.message);
} finally {
  site.close();
}
process.exit(checks.finish());
