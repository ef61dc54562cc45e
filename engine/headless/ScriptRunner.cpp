// Script parsing and playback on the fixed frame step.
#include "engine/headless/ScriptRunner.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/log/Log.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Collider.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyFocus.h"
#include "engine/ui/Label.h"

namespace engine {
namespace {

// Strips spaces, tabs and carriage returns from both ends, so a script saved with CRLF line ends
// reads like one with LF. Text made only of these gives an empty string, which RunText skips as a
// blank line.
std::string Trim(std::string_view s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) return "";
  size_t e = s.find_last_not_of(" \t\r");
  return std::string(s.substr(b, e - b + 1));
}

// Splits at spaces, keeping "quoted text" (with \" and \n escapes) as one token.
std::vector<std::string> Tokens(const std::string& s) {
  // An opening quote counts only at the start of a token: `text "a b" ""` gives `text`, `a b` and
  // an empty token, while `a"b c"` splits into `a"b` and `c"`. A closing quote ends its token even
  // with no space after it.
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    if (i >= s.size()) break;
    std::string token;
    if (s[i] == '"') {
      ++i;
      while (i < s.size() && s[i] != '"') {
        if (s[i] == '\\' && i + 1 < s.size()) {
          ++i;
          token += s[i] == 'n' ? '\n' : s[i];
        } else {
          token += s[i];
        }
        ++i;
      }
      // Steps over the closing quote. When the quote was never closed, the token has taken the
      // rest of the line and `i` ends one past the size, which the loop's `<` test still treats as
      // the end.
      ++i;
    } else {
      while (i < s.size() && s[i] != ' ') token += s[i++];
    }
    out.push_back(token);
  }
  return out;
}

// True only when the whole string is one finite number. Reaching the end of the stream is what
// rejects "12abc" or a trailing space, and the classic locale keeps the decimal point a dot
// whatever the machine's locale. `out` may be changed even on failure, so callers use it only
// after true.
bool ParseFloat(const std::string& s, float& out) {
  std::istringstream in(s);
  in.imbue(std::locale::classic());
  in >> out;
  return !in.fail() && in.eof() && std::isfinite(out);
}

// How far from the expected screen point an object's centre may be.
constexpr float kAtTolerance = 1.5f;

// The same whole-string rule for integers: "3.5" stops at the dot and is refused, and a number too
// large for an int sets the stream's fail bit.
bool ParseInt(const std::string& s, int& out) {
  std::istringstream in(s);
  in.imbue(std::locale::classic());
  in >> out;
  return !in.fail() && in.eof();
}

// Equal text matches at once; otherwise both sides must be numbers that lie close together. The
// tolerance grows with the expected value: about 0.0001 near 0 and about 0.0101 at 100. This lets
// an expected "1" match a stored or printed "1.000000".
bool SameValue(const std::string& expected, const std::string& actual) {
  if (expected == actual) return true;
  float a = 0, b = 0;
  return ParseFloat(expected, a) && ParseFloat(actual, b) &&
         std::fabs(a - b) <= 1e-4f * (1 + std::fabs(a));
}

// Width and height from a PNG file's header, without decoding it.
std::optional<std::pair<long, long>> PngSize(const std::string& path) {
  // The 24 bytes are the 8-byte signature, the first chunk's 4-byte length, its type "IHDR", then
  // width and height at offsets 16 and 20. A file that is missing or shorter than that gives no
  // size.
  std::ifstream in(path, std::ios::binary);
  unsigned char h[24] = {};
  if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return std::nullopt;
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(h, h + 8, kSignature) || !std::equal(h + 12, h + 16, "IHDR")) return std::nullopt;
  // PNG stores its numbers with the high byte first: 00 00 02 80 is 2 * 256 + 128 = 640. The bytes
  // are unsigned, so one of 0x80 or more does not turn negative when widened.
  auto be = [&](int at) {
    return long(h[at]) << 24 | long(h[at + 1]) << 16 | long(h[at + 2]) << 8 | long(h[at + 3]);
  };
  return std::pair{be(16), be(20)};
}

// A signed span of whole hours, minutes and seconds: 24h, -30h, 23h59m, 90s.
std::optional<std::chrono::seconds> ParseSpan(const std::string& text) {
  // Sums number-and-unit pairs, then applies the one leading sign to the whole: "-23h59m" is
  // -(82800 + 3540) = -86340 seconds. Units may come in any order and may repeat.
  size_t i = 0;
  long long sign = 1;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) sign = text[i++] == '-' ? -1 : 1;
  long long total = 0;
  bool any = false;
  while (i < text.size()) {
    size_t start = i;
    long long n = 0;
    // At most nine digits are taken, so `n` stays below a billion and its product with 3600 fits
    // easily in a long long. A tenth digit is then read as the unit and refuses the span.
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && i - start < 9)
      n = n * 10 + (text[i++] - '0');
    // Refuses a unit with no number before it ("h") and a number with no unit after it ("90").
    if (i == start || i >= text.size()) return std::nullopt;
    char unit = text[i++];
    if (unit == 'h')
      total += n * 3600;
    else if (unit == 'm')
      total += n * 60;
    else if (unit == 's')
      total += n;
    else
      return std::nullopt;
    any = true;
  }
  // Reached with nothing read when the text is empty or only a sign.
  if (!any) return std::nullopt;
  return std::chrono::seconds(sign * total);
}

// The device clock a script may set: the years a device can show, well inside what the system
// clock can count.
template <class Duration>
bool WithinClockRange(std::chrono::time_point<std::chrono::system_clock, Duration> utc) {
  using namespace std::chrono;
  // The first second of 1971 is allowed and the first second of 2200 is not. Both are counted in
  // UTC, so a local time near either end is judged by its UTC moment.
  constexpr seconds k1971{31'536'000}, k2200{7'258'118'400};  // since 1970 began
  const seconds at = floor<seconds>(utc.time_since_epoch());
  return at >= k1971 && at < k2200;
}
constexpr const char* kClockRange = "the clock may only show times from 1971 to 2199";

}  // namespace

// Both hooks keep the bare store pointer, so the store must outlive every copy of the hooks. With
// a null store, reads find nothing and writes report false.
void UsePrefStore(ScriptHooks& hooks, PrefStore* store) {
  hooks.readPref = [store](const std::string& key) -> std::optional<std::string> {
    return store ? store->Describe(key) : std::nullopt;
  };
  hooks.writePref = [store](const std::string& kind, const std::string& key,
                            const std::string& value) {
    if (!store) return false;
    int whole = 0;
    float number = 0;
    if (kind == "text") return store->SetString(key, value);
    // The value is parsed before the store is touched, so text that does not fit the kind leaves
    // the old preference in place.
    if (kind == "int") return ParseInt(value, whole) && store->SetInt(key, whole);
    if (kind == "float") return ParseFloat(value, number) && store->SetFloat(key, number);
    return false;
  };
}

int ScriptRunner::RunFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    out_ << "script cannot be read: " << path << "\n";
    // Returned before RunText starts, so no frame is stepped for a script that cannot be opened.
    return 2;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  return RunText(buffer.str(), path);
}

// Plays the lines in order and carries on after a failed one, so a single run reports every
// failure. The line number and the stop signal start afresh with each script, but the log position
// and the permission state carry over from an earlier script on the same runner.
int ScriptRunner::RunText(std::string_view text, const std::string& name) {
  name_ = name;
  bool ok = true;
  std::istringstream lines{std::string(text)};
  std::string raw;
  lineNo_ = 0;
  stoppedBy_ = 0;
  while (!stoppedBy_ && std::getline(lines, raw)) {
    ++lineNo_;
    std::string line = Trim(raw);
    // A `#` starts a comment only as the first character of the trimmed line; later in a line it
    // belongs to the command.
    if (line.empty() || line[0] == '#') continue;
    // The game ended (the script quit it, or its window was closed): the rest cannot run.
    if (engine_.quitRequested) break;
    // Fail prints this text, so it is set before the line runs.
    current_ = line;
    if (!RunLine(line)) ok = false;
    // The game asked to end: the rest of the script is never run, as a player's input never comes.
    if (engine_.quitRequested) break;
  }
  // One last frame lets the final command take effect, even after a quit. Frames also polls the
  // stop signal, so a signal that arrived during the last line is still reported below.
  Frames(1);
  if (stoppedBy_) {
    out_ << name_ << ":" << lineNo_ << ": stopped by signal " << stoppedBy_ << "\n";
    // A signal outranks failed lines in the result: SIGINT (2) gives 130 and SIGTERM (15) gives
    // 143.
    return 128 + stoppedBy_;
  }
  return ok ? 0 : 1;
}

// Keeps the first nonzero signal and stops asking the hook after that, so a hook that reports a
// signal just once is enough to end the loops in Frames and RunText.
bool ScriptRunner::Stopping() {
  if (hooks_.stopSignal && !stoppedBy_) stoppedBy_ = hooks_.stopSignal();
  return stoppedBy_ != 0;
}

void ScriptRunner::Frames(int n) {
  if (Stopping()) return;
  // With a pace set, the whole count is handed over and the signal is checked here only once,
  // before the call. The loop below checks it before each step, so a long wait ends within a
  // frame.
  if (pace_.frames) return pace_.frames(n);
  for (int i = 0; i < n && !Stopping(); ++i) engine_.Step(kFrame);
}

// Returns false every time, so a command can report and fail in one statement: `return Fail(...)`.
// RunText then marks the run as failed and goes on.
bool ScriptRunner::Fail(const std::string& why) {
  out_ << name_ << ":" << lineNo_ << ": " << current_ << "\n  " << why << "\n";
  return false;
}

// An inactive object counts as missing, so a script cannot tap something hidden. For a world
// object with a box collider, the collider's offset goes through the object's matrix and then the
// camera; a screen object uses its rectangle even if it has a collider.
std::optional<Vec2> ScriptRunner::PointOf(const std::string& name) const {
  Object* o = engine_.FindObject(name);
  if (!o || !o->activeInHierarchy()) return std::nullopt;
  if (const BoxCollider* box = o->Get<BoxCollider>(); box && o->space() == Space::World) {
    Vec2 world = o->WorldMatrix().Apply(box->offset);
    return engine_.camera().WorldToScreen(world);
  }
  return engine_.ScreenRectOf(*o).Centre();
}

// Reads "@Name", or "X,Y" split at the first comma: "120,40" is (120, 40), while "1,2,3" fails
// because "2,3" is not a number.
std::optional<Vec2> ScriptRunner::ParsePoint(const std::string& token) const {
  if (!token.empty() && token[0] == '@') return PointOf(token.substr(1));
  size_t comma = token.find(',');
  if (comma == std::string::npos) return std::nullopt;
  float x = 0, y = 0;
  if (!ParseFloat(token.substr(0, comma), x) || !ParseFloat(token.substr(comma + 1), y))
    return std::nullopt;
  return Vec2{x, y};
}

// The verb ends at the first space and the rest is passed on trimmed but unsplit. Commands that
// use `args` whole, such as load, shot and dump, therefore take names with spaces and no quotes;
// the others split it with Tokens.
bool ScriptRunner::RunLine(const std::string& line) {
  size_t space = line.find(' ');
  std::string verb = line.substr(0, space);
  std::string args = space == std::string::npos ? "" : Trim(line.substr(space + 1));
  if (verb == "tap") return Tap(args);
  if (verb == "solve") return Solve(args);
  if (verb == "drag") return Drag(args);
  if (verb == "press" || verb == "release") {
    // A finger put down (and held across later lines) or lifted again.
    std::optional<Vec2> p = ParsePoint(args);
    // The whole argument is one point, so press and release need "X,Y" or "@Name"; the spaced "X
    // Y" form is only understood by tap. A release on a name needs that object to be active still.
    if (!p) return Fail("no such point or active object: " + args);
    if (verb == "press") {
      engine_.PointerDown(*p);
    } else {
      engine_.PointerUp(*p);
    }
    Frames(1);
    return true;
  }
  if (verb == "expect") return Expect(args);
  if (verb == "log") {
    if (args != "mark") return Fail("log takes mark");
    // The count of lines written so far is also the number of the next line, so earlier lines drop
    // out of later `expect log` checks.
    logFrom_ = Log::Written();
    return true;
  }
  if (verb == "key") {
    if (args == "back") {
      engine_.BackKey();
    } else if (std::optional<InputKey> key = KeyNamed(args)) {
      engine_.KeyDown(*key);
    } else {
      return Fail("unknown key: " + args +
                  " (back, up, down, left, right, tab, shift+tab, enter, space)");
    }
    Frames(1);
    return true;
  }
  if (verb == "wait") {
    float seconds = 0;
    if (!ParseFloat(args, seconds) || seconds < 0 || seconds > kLongestWait) {
      return Fail("wait needs seconds from 0 to " + std::to_string(int(kLongestWait)));
    }
    if (pace_.wait) {
      if (!Stopping()) pace_.wait(seconds);
    } else {
      // Rounds up to whole frames: 0.02 s is 1.2 frames and runs 2. Taking off a thousandth first
      // keeps rounding noise from adding a frame, as when 0.1 s comes out a hair above 6.
      Frames(int(std::ceil(seconds / kFrame - 1e-3f)));
    }
    return true;
  }
  if (verb == "frames") {
    int n = 0;
    // from_chars accepts no leading space or plus sign and reports overflow as an error. Comparing
    // `end` with the end of the text refuses leftovers such as "60x".
    auto [end, error] = std::from_chars(args.data(), args.data() + args.size(), n);
    if (error != std::errc() || end != args.data() + args.size() || n < 0 || n > kMostFrames) {
      return Fail("frames needs a whole count from 0 to " + std::to_string(kMostFrames));
    }
    Frames(n);
    return true;
  }
  if (verb == "pause" || verb == "resume") {
    engine_.ApplicationPause(verb == "pause");
    Frames(1);
    return true;
  }
  if (verb == "pref") {
    std::vector<std::string> t = Tokens(args);
    // Exactly three tokens are needed, so a value with spaces must be quoted. No frame is stepped
    // after the store.
    if (t.size() != 3 || !hooks_.writePref || !hooks_.writePref(t[0], t[1], t[2])) {
      return Fail("pref needs text|int|float KEY VALUE");
    }
    return true;
  }
  if (verb == "advert") {
    std::vector<std::string> t = Tokens(args);
    if (t.empty() || !hooks_.advert || !hooks_.advert(t[0], t.size() > 1 ? t[1] : "")) {
      return Fail("advert needs finish|close (with an advert showing) or fail KIND");
    }
    Frames(1);
    return true;
  }
  if (verb == "load") {
    if (!engine_.HasScene(args)) return Fail("no scene is registered as \"" + args + "\"");
    engine_.LoadScene(args);
    Frames(2);
    return true;
  }
  if (verb == "quit") {
    if (!args.empty()) return Fail("quit takes nothing");
    // Only raises the flag. RunText sees it right after this line, leaves its loop and steps the
    // closing frame.
    engine_.quitRequested = true;
    return true;
  }
  if (verb == "clock") return Clock(args);
  if (verb == "permission") return Permission(args);
  if (verb == "shot") {
    if (!engine_.SaveFrame(args)) return Fail("screenshot could not be written: " + args);
    return true;
  }
  if (verb == "dump") {
    std::ofstream out(args);
    if (!out) return Fail("dump could not be written: " + args);
    engine_.DumpScenes(out);
    return true;
  }
  return Fail("unknown command: " + verb);
}

// `now` is the state before any question and `answer` is the state a question leads to. "ask no"
// starts at NotAsked and becomes Denied once the game asks; "granted" sets both to Granted, so
// asking changes nothing.
bool ScriptRunner::Permission(const std::string& args) {
  using State = Asking::State;
  const std::vector<std::string> t = Tokens(args);
  std::optional<State> now, answer;
  if (t.size() == 2 && t[0] == "ask") {
    now = State::NotAsked;
    if (t[1] == "yes") answer = State::Granted;
    if (t[1] == "no") answer = State::Denied;
    if (t[1] == "later") answer = State::NotAsked;
  } else if (t.size() == 1 && t[0] == "granted") {
    now = answer = State::Granted;
  } else if (t.size() == 1 && t[0] == "denied") {
    now = answer = State::Denied;
  }
  // An unknown word after `ask` sets `now` but leaves `answer` empty, so both are tested before
  // any state is changed.
  if (!now || !answer) return Fail("permission needs ask yes|no|later, granted or denied");
  // The engine's three notification actions are replaced once, on the first permission line. Later
  // lines only change the shared state those actions read.
  if (!asking_) {
    asking_ = std::make_shared<Asking>();
    std::shared_ptr<Asking> a = asking_;
    SystemActions& system = engine_.system();
    system.notificationsAllowed = [a] { return a->state == State::Granted; };
    system.notificationsAskable = [a] { return a->state == State::NotAsked; };
    system.askNotifications = [a](std::function<void()> answered) {
      // Only an open question takes the answer. "later" puts NotAsked back, so the game may ask
      // again.
      if (a->state == State::NotAsked) a->state = a->answer;
      Log::Info(std::string("notifications: the player's answer: ") +
                (a->state == State::Granted  ? "allowed"
                 : a->state == State::Denied ? "refused"
                                             : "not now"));
      // Called before askNotifications returns and after the state has changed, so the callback
      // already sees the new answer.
      if (answered) answered();
    };
  }
  asking_->state = *now;
  asking_->answer = *answer;
  return true;
}

bool ScriptRunner::Clock(const std::string& args) {
  if (!hooks_.clock) return Fail("this run has no device clock to set");
  std::vector<std::string> t = Tokens(args);
  if (t.size() == 1 && t[0] == "system") {
    hooks_.clock->Follow();
    return true;
  }
  if (t.size() == 2 && t[0] == "set") {
    std::optional<LocalDateTime> at = ParseRoundTrip(t[1]);
    if (!at) return Fail("clock set needs a date-time such as 2026-12-24T09:00:00+02:00");
    if (!WithinClockRange(at->utc)) return Fail(kClockRange);
    hooks_.clock->Set(at->utc);
    return true;
  }
  if (t.size() == 2 && t[0] == "advance") {
    std::optional<std::chrono::seconds> by = ParseSpan(t[1]);
    if (!by) return Fail("clock advance needs a span such as 24h, -30h or 23h59m");
    // Judged in whole seconds before the clock's own nanoseconds could overflow.
    const auto now = std::chrono::floor<std::chrono::seconds>(hooks_.clock->Now().utc);
    // About 400 years, wider than the whole allowed range, so this bound alone refuses no step
    // that could be valid. It keeps `now + *by` small enough to add before the range check.
    const std::chrono::seconds limit = std::chrono::hours(24 * 366 * 400);
    if (*by > limit || *by < -limit || !WithinClockRange(now + *by)) return Fail(kClockRange);
    hooks_.clock->Advance(*by);
    return true;
  }
  if (t.size() == 2 && t[0] == "zone") {
    if (hooks_.clock->SetZone(t[1] == "system" ? "" : t[1])) return true;
    // SetZone can fail because the zone is already fixed or because the name is unknown. The fixed
    // case is tested first, so a valid name is not reported as unknown.
    if (hooks_.clock->zoneFixed()) {
      return Fail("the time zone can no longer change (" + hooks_.clock->whyZoneFixed() +
                  "): clock zone goes before the first frame");
    }
    return Fail("no such zone: " + t[1]);
  }
  return Fail("clock needs set TIME, advance SPAN, zone NAME or system");
}

bool ScriptRunner::Tap(const std::string& args) {
  std::vector<std::string> t = Tokens(args);
  std::optional<Vec2> p;
  if (t.size() == 1) {
    p = ParsePoint(t[0]);
  } else if (t.size() == 2) {
    // Joins "tap 100 200" into "100,200" so that ParsePoint handles both forms.
    p = ParsePoint(t[0] + "," + t[1]);
  }
  if (!p) return Fail("no such point or active object: " + args);
  engine_.PointerDown(*p);
  // A frame passes with the pointer down and another after it is lifted, so the engine steps once
  // in each state. The point is worked out once, before the press, and does not follow an object
  // that moves in between.
  Frames(1);
  engine_.PointerUp(*p);
  Frames(1);
  return true;
}

bool ScriptRunner::SolveByKeys(const std::vector<Vec2>& taps) {
  // Each tap becomes arrows that bring the board's cursor onto its tile, then Enter; a focus on a
  // button is tabbed on until the board has it.
  constexpr int kMostKeys = 400;
  for (const Vec2& p : taps) {
    bool pressed = false;
    // The limit covers every key spent on one tile, Tabs and the final Enter included, so a cursor
    // that cannot reach the tile fails the line instead of looping for ever.
    for (int keys = 0; keys < kMostKeys && !pressed; ++keys) {
      // Looked up again for each key, since the key before may have moved the focus. With no
      // focus, or with keyboard play not active, the key stays Tab.
      const KeyFocus* focus = engine_.FindComponent<KeyFocus>();
      const Object* on = focus && engine_.input().keyboard ? focus->Focused() : nullptr;
      InputKey key = InputKey::Tab;
      if (on && on->space() == Space::World) {
        Vec2 d = p - engine_.ScreenRectOf(*on).Centre();
        // Within 2 pixels of the tap point the cursor counts as being on the tile. Otherwise the
        // longer axis is closed first, with screen y growing downwards: an offset of (120, -50)
        // presses Right, and once the vertical part is the larger, Up.
        if (d.Length() < 2) {
          key = InputKey::Enter;
          pressed = true;
        } else if (std::fabs(d.x) > std::fabs(d.y)) {
          key = d.x > 0 ? InputKey::Right : InputKey::Left;
        } else {
          key = d.y > 0 ? InputKey::Down : InputKey::Up;
        }
      }
      engine_.KeyDown(key);
      Frames(2);
    }
    if (!pressed) return Fail("solve keys: the board's cursor never reached a solving tile");
  }
  return true;
}

bool ScriptRunner::Solve(const std::string& args) {
  // The taps are fetched once, before the first is played, so the list is not worked out again as
  // the board changes.
  std::vector<Vec2> taps = hooks_.solvingTaps ? hooks_.solvingTaps() : std::vector<Vec2>{};
  if (taps.empty()) return Fail("solve: no board in play that taps can solve");
  if (args == "keys") return SolveByKeys(taps);
  if (!args.empty()) return Fail("solve takes nothing or keys");
  for (const Vec2& p : taps) {
    engine_.PointerDown(p);
    Frames(1);
    engine_.PointerUp(p);
    Frames(1);
  }
  return true;
}

bool ScriptRunner::Drag(const std::string& args) {
  // Every point is resolved before the pointer goes down. A bad one fails the line with nothing
  // left pressed, and named objects are taken where they stood at the start.
  std::vector<Vec2> points;
  for (const std::string& token : Tokens(args)) {
    std::optional<Vec2> p = ParsePoint(token);
    if (!p) return Fail("no such point or active object: " + token);
    points.push_back(*p);
  }
  if (points.size() < 2) return Fail("drag needs two points or more");
  engine_.PointerDown(points[0]);
  Frames(1);
  constexpr int kStepsPerLeg = 6;
  for (size_t i = 1; i < points.size(); ++i) {
    // Each leg is cut into equal moves with a frame after each: a 60-pixel leg moves 10 pixels at
    // a time. The last step has `u` = 1, which lands on the leg's end point.
    for (int s = 1; s <= kStepsPerLeg; ++s) {
      float u = float(s) / kStepsPerLeg;
      engine_.PointerMove(points[i - 1] + (points[i] - points[i - 1]) * u);
      Frames(1);
    }
  }
  engine_.PointerUp(points.back());
  Frames(1);
  return true;
}

// Tries the forms that name no object first (pref, log, png), then needs "@Name" and a property.
// Each failed check reports what was found, through Fail.
bool ScriptRunner::Expect(const std::string& args) {
  std::vector<std::string> t = Tokens(args);
  if (t.size() >= 2 && t[0] == "pref") {
    std::optional<std::string> actual = hooks_.readPref ? hooks_.readPref(t[1]) : std::nullopt;
    std::string expected = t.size() >= 3 ? t[2] : "";
    // A missing key fails even when the line gives no value; a line without one expects a stored
    // empty text.
    if (!actual) return Fail("pref " + t[1] + " is absent");
    if (!SameValue(expected, *actual)) return Fail("actual: " + *actual);
    return true;
  }
  if (t.size() >= 2 && t[0] == "log") {
    std::optional<uint64_t> line = Log::Find(t[1], logFrom_);
    if (!line) return Fail("no log line since the last match or mark contains \"" + t[1] + "\"");
    // Line numbers count over the whole run, so the next search starts just after this match. A
    // failed search leaves the position where it was.
    logFrom_ = *line + 1;
    return true;
  }
  if (t.size() == 4 && t[0] == "png") {
    std::optional<std::pair<long, long>> size = PngSize(t[1]);
    if (!size) return Fail("no PNG picture at " + t[1]);
    std::string actual = std::to_string(size->first) + " " + std::to_string(size->second);
    // Sizes are compared as text, so they must be written plainly: "0640" does not match 640.
    if (actual != t[2] + " " + t[3]) return Fail("actual: " + actual);
    return true;
  }
  if (t.size() < 2 || t[0].empty() || t[0][0] != '@') return Fail("cannot read this expectation");
  Object* o = engine_.FindObject(t[0].substr(1));
  const std::string& what = t[1];
  // Decided before the null check below, because this is the one property that a missing object
  // satisfies.
  if (what == "absent") return o ? Fail("actual: present") : true;
  if (!o) return Fail("actual: no such object");
  if (what == "active" || what == "inactive") {
    bool active = o->activeInHierarchy();
    if (active != (what == "active"))
      return Fail(std::string("actual: ") + (active ? "active" : "inactive"));
    return true;
  }
  if (what == "focused") {
    // The keys' focus ring frames it: the object itself, or the tile under a board's cursor.
    const KeyFocus* focus = engine_.FindComponent<KeyFocus>();
    // Focus counts only while keyboard play is active; otherwise this is null and the check fails
    // with "nothing focused".
    const Object* on = focus && engine_.input().keyboard ? focus->Focused() : nullptr;
    if (on != o) return Fail("actual: " + (on ? on->name : std::string("nothing focused")));
    return true;
  }
  if (what == "interactable" || what == "disabled") {
    Button* b = o->Get<Button>();
    if (!b) return Fail("actual: not a button");
    if (b->interactable != (what == "interactable")) {
      return Fail(std::string("actual: ") + (b->interactable ? "interactable" : "disabled"));
    }
    return true;
  }
  if (what == "at") {
    // The centre of the object's rectangle on screen, within a pixel and a half.
    float x = 0, y = 0;
    if (t.size() < 4 || !ParseFloat(t[2], x) || !ParseFloat(t[3], y)) {
      return Fail("expect @Name at X Y");
    }
    Rect r = engine_.ScreenRectOf(*o);
    float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    if (std::fabs(cx - x) > kAtTolerance || std::fabs(cy - y) > kAtTolerance) {
      return Fail("actual: at " + std::to_string(cx) + " " + std::to_string(cy));
    }
    return true;
  }
  if (what == "text") {
    // The label may sit on a child, as a button's caption often does. The text must match exactly,
    // and with no third token it must be empty.
    Label* label = o->GetInChildren<Label>();
    if (!label) return Fail("actual: no label");
    std::string expected = t.size() >= 3 ? t[2] : "";
    if (label->text != expected) return Fail("actual: \"" + label->text + "\"");
    return true;
  }
  if (what == "image") {
    const Image* image = o->Get<Image>();
    if (!image) return Fail("actual: no image");
    // An image component without a picture reads as "none", so `expect @Name image none` checks
    // for that.
    std::string actual = image->picture ? image->picture->name : "none";
    if (actual != (t.size() >= 3 ? t[2] : "")) return Fail("actual: " + actual);
    return true;
  }
  if (what == "speed") {
    const Animator* anim = o->Get<Animator>();
    float expected = 0;
    if (!anim) return Fail("actual: no animator");
    // Parsed only to refuse a word that is not a number. The comparison goes through SameValue,
    // since to_string prints a speed of 1 as "1.000000".
    if (t.size() < 3 || !ParseFloat(t[2], expected)) return Fail("speed needs a number");
    if (!SameValue(t[2], std::to_string(anim->speed)))
      return Fail("actual: " + std::to_string(anim->speed));
    return true;
  }
  if (what == "children") {
    int expected = -1;
    if (t.size() < 3 || !ParseInt(t[2], expected)) return Fail("children needs a count");
    if (o->childCount() != expected) return Fail("actual: " + std::to_string(o->childCount()));
    return true;
  }
  return Fail("unknown expectation: " + what);
}

}  // namespace engine
