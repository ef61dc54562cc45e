// Scene objects: lifecycle order, deferred destruction with handles, templates, scenes and
// survivors.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/Collider.h"
#include "tests/core/Fixture.h"

using namespace engine;

namespace {

// Checks when objects and components wake, start, update and go away, mostly by comparing a
// journal of text lines with the expected order. Recorder components write through gJournal, which
// the fixture points at its own vector while a test runs. A scene's objects wake once its builder
// is done, a frame runs starts before updates, and Destroy takes effect at the end of the frame.
// Board and Clearer serve the tests of DestroyChildrenNow, which acts at once unless it is called
// from inside one of the engine's walks.
std::vector<std::string>* gJournal = nullptr;

// A clone carries the tag of its template, so copies of one template write identical lines.
struct Recorder : ComponentOf<Recorder> {
  std::string tag;
  explicit Recorder(std::string t = "") : tag(std::move(t)) {}
  void Awake() override { Note("awake "); }
  void Start() override { Note("start "); }
  void Update() override { Note("update "); }
  void OnDestroy() override { Note("destroy "); }
  // Writes nothing while gJournal is null, which is the case once TearDown has run.
  void Note(const char* what) {
    if (gJournal) gJournal->push_back(what + tag);
  }
};

struct LifecycleTest : EngineFixture {
  std::vector<std::string> journal;
  void SetUp() override { gJournal = &journal; }
  // The journal goes before the engine does, and the engine's teardown still destroys objects.
  void TearDown() override { gJournal = nullptr; }
};

}  // namespace

// Waking, starting and updating are separate passes over the whole tree: nothing starts until
// everything is awake, and nothing updates until everything has started.
TEST_F(LifecycleTest, CreationStepsOfASceneAllRunBeforeAnyStartStepThenFrames) {
  Load("A", [](Scene& s) {
    s.CreateRoot("one").Add<Recorder>("1");
    Object& two = s.CreateRoot("two");
    two.Add<Recorder>("2");
    two.CreateChild("child").Add<Recorder>("3");
  });
  Frames(1);
  std::vector<std::string> expected = {"awake 1", "awake 2",  "awake 3",  "start 1", "start 2",
                                       "start 3", "update 1", "update 2", "update 3"};
  EXPECT_EQ(journal, expected);
}

TEST_F(LifecycleTest, InactiveObjectsWaitForTheirStartUntilShown) {
  Object* hidden = nullptr;
  Load("A", [&](Scene& s) {
    hidden = &s.CreateRoot("hidden");
    hidden->Add<Recorder>("h");
    // Hidden after the recorder was added and still not woken, because waking waits until the
    // builder returns.
    hidden->SetActive(false);
  });
  Frames(2);
  EXPECT_TRUE(journal.empty());
  // The wake step was held back as well, so showing the object brings all three steps, in their
  // usual order.
  hidden->SetActive(true);
  Frames(1);
  std::vector<std::string> expected = {"awake h", "start h", "update h"};
  EXPECT_EQ(journal, expected);
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndHandlesThenReadAsGone) {
  Object* root = nullptr;
  Load("A", [&](Scene& s) {
    root = &s.CreateRoot("root");
    root->CreateChild("kid").Add<Recorder>("kid");
  });
  Handle<Object> kid(root->Find("kid"));
  // A handle to a component goes dead together with the object that owns it.
  Handle<Recorder> rec(kid->Get<Recorder>());
  kid->Destroy();
  EXPECT_TRUE(kid);                       // still there within the frame
  EXPECT_EQ(root->Find("kid"), nullptr);  // but no longer found by name
  Frames(1);
  EXPECT_FALSE(kid);
  EXPECT_FALSE(rec);
  EXPECT_EQ(root->childCount(), 0);
  EXPECT_EQ(journal.back(), "destroy kid");
}

TEST_F(LifecycleTest, TemplatesCloneComponentsAndChildrenAndWakeInALiveScene) {
  auto tmpl = Object::MakeTemplate("tile");
  tmpl->Add<Recorder>("tile");
  tmpl->CreateChild("face").transform.position = {1, 2};
  Object* board = nullptr;
  Load("A", [&](Scene& s) { board = &s.CreateRoot("board"); });
  Frames(1);
  EXPECT_TRUE(journal.empty()) << "a template never wakes";
  Object& a = Object::Instantiate(*tmpl, *board);
  Object& b = Object::Instantiate(*tmpl, *board);
  EXPECT_NE(a.Get<Recorder>(), b.Get<Recorder>());
  ASSERT_NE(b.Find("face"), nullptr);
  EXPECT_EQ(b.Find("face")->transform.position, (Vec2{1, 2}));
  // Instantiating into a live scene wakes the copy inside the call; its start waits for the next
  // frame.
  EXPECT_EQ(journal, (std::vector<std::string>{"awake tile", "awake tile"}));
  Frames(1);
  EXPECT_EQ(journal.size(), 6u);  // two starts and two frames
}

// A Start that changes the tree it is part of: it hides a sibling, adds a child with its own
// recorder, or destroys its own object.
struct Meddler : ComponentOf<Meddler> {
  // Set on the template's component and copied along with it when the template is cloned.
  enum class Does { HideSibling, AddChild, DestroySelf } does = Does::HideSibling;
  void Start() override {
    if (gJournal) gJournal->push_back("start meddler");
    Object& self = object();
    // The sibling comes later in tree order, so at this point it is awake but has not started.
    if (does == Does::HideSibling) self.parent()->Find("sibling")->SetActive(false);
    if (does == Does::AddChild) self.CreateChild("late").Add<Recorder>("late");
    // The object stays in place until the end of the frame, so the start pass can go on to the
    // sibling.
    if (does == Does::DestroySelf) self.Destroy();
  }
};

TEST_F(LifecycleTest, ACloneStartsInTreeOrderBeforeItsFirstFrameWhateverItsStartsChange) {
  struct Case {
    const char* what;
    Meddler::Does does;
    std::vector<std::string> journal;
  };
  // Steps go in tree order, a parent before its children. With AddChild, late wakes in the middle
  // of the meddler's start, then starts ahead of sibling because it hangs below the earlier child,
  // and its update falls between root and sibling for the same reason.
  const Case cases[] = {
      {"a start hides the next sibling: it neither starts nor runs",
       Meddler::Does::HideSibling,
       {"awake root", "awake sibling", "start root", "start meddler", "update root"}},
      {"a start adds a child: it wakes at once and starts before its first frame",
       Meddler::Does::AddChild,
       {"awake root", "awake sibling", "start root", "start meddler", "awake late", "start late",
        "start sibling", "update root", "update late", "update sibling"}},
      {"a start destroys its own object: the rest of the copy still starts",
       Meddler::Does::DestroySelf,
       {"awake root", "awake sibling", "start root", "start meddler", "start sibling",
        "update root", "update sibling"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto tmpl = Object::MakeTemplate("tile");
    tmpl->Add<Recorder>("root");
    tmpl->CreateChild("meddling").Add<Meddler>().does = c.does;
    tmpl->CreateChild("sibling").Add<Recorder>("sibling");
    Object* board = nullptr;
    // Loading A again replaces the scene of the previous case, so each case gets a fresh board.
    Load("A", [&](Scene& s) { board = &s.CreateRoot("board"); });
    Frames(1);
    // Drops what earlier cases left behind, such as the destroy lines of their copies, so that
    // only the new copy is compared.
    journal.clear();
    Object::Instantiate(*tmpl, *board);
    Frames(1);
    EXPECT_EQ(journal, c.journal);
  }
}

TEST_F(LifecycleTest, AHandleFirstTakenToADestroyedObjectReadsAsGone) {
  // Grab takes its first handle to a recorder of a child in its own destruction step: the child
  // is gone by then (children go first) but its memory is not released yet.
  struct Grab : ComponentOf<Grab> {
    // Points at a handle in the test, because this component is gone by the time the result is
    // read.
    Handle<Recorder>* into = nullptr;
    void OnDestroy() override { *into = Handle<Recorder>(object().child(0)->Get<Recorder>()); }
  };
  Object* root = nullptr;
  Object* other = nullptr;
  Load("A", [&](Scene& s) {
    root = &s.CreateRoot("root");
    root->CreateChild("kid").Add<Recorder>("kid");
    other = &s.CreateRoot("other");
    other->CreateChild("victim").Add<Recorder>("victim");
  });
  Object* kid = root->Find("kid");
  Handle<Object> early(kid);
  kid->Destroy();
  Handle<Object> late(kid);  // within the frame the object is still there
  EXPECT_TRUE(early);
  EXPECT_TRUE(late);
  Handle<Recorder> fromDestroy;
  other->Add<Grab>().into = &fromDestroy;
  // The victim is destroyed first, then Grab reaches it through child(0) and takes the handle.
  // Grab writes no line of its own, so the journal ends with the victim.
  other->Destroy();
  Frames(1);
  EXPECT_FALSE(early);
  EXPECT_FALSE(late);
  EXPECT_FALSE(fromDestroy);
  EXPECT_EQ(journal.back(), "destroy victim");
}

TEST_F(LifecycleTest, LoadingASceneReplacesItButKeepsSurvivors) {
  Handle<Object> keeper, plain;
  engine.RegisterScene("B", 1, [](Scene& s) { s.CreateRoot("fromB"); });
  Load("A", [&](Scene& s) {
    keeper = &s.CreateRoot("keeper");
    plain = &s.CreateRoot("plain");
  });
  // Without this call keeper would go with the rest of scene A, as plain does.
  engine.KeepAcrossLoads(*keeper);
  engine.LoadScene(1);
  EXPECT_EQ(engine.activeScene()->name(), "A");  // switched at the end of the frame
  Frames(1);
  EXPECT_EQ(engine.activeScene()->name(), "B");
  EXPECT_TRUE(keeper);
  EXPECT_FALSE(plain);
  EXPECT_NE(engine.FindObject("fromB"), nullptr);
  EXPECT_EQ(engine.FindObject("keeper"), keeper.get());
}

TEST_F(LifecycleTest, FindsObjectsByNameAndByPath) {
  Load("A", [](Scene& s) {
    Object& a = s.CreateRoot("Panel");
    a.CreateChild("Title");
    Object& b = s.CreateRoot("Other");
    b.CreateChild("Title").CreateChild("Deep");
  });
  // Both roots have a child called Title, so only the path tells the two apart. A bare name, as
  // with Deep, is found below the roots too.
  EXPECT_EQ(engine.FindObject("Other/Title")->parent()->name, "Other");
  EXPECT_EQ(engine.FindObject("Panel/Title")->parent()->name, "Panel");
  EXPECT_EQ(engine.FindObject("Deep")->Path(), "Other/Title/Deep");
  EXPECT_EQ(engine.FindObject("Missing"), nullptr);
}

namespace {

struct Points : ComponentOf<Points> {
  Handle<Object> inside, outside;
  // Runs while a template is cloned. Remap turns a handle to an object inside the template into
  // one to its counterpart in the copy, and leaves handles to outside objects as they are. A
  // handle field not passed here would go on pointing into the template.
  void RemapReferences(const CloneMap& map) override {
    map.Remap(inside);
    map.Remap(outside);
  }
};

}  // namespace

TEST_F(LifecycleTest, ReferencesIntoATemplatePointIntoEachCopy) {
  Object* board = nullptr;
  Load("A", [&](Scene& s) { board = &s.CreateRoot("board"); });
  auto tmpl = Object::MakeTemplate("button");
  Object& lock = tmpl->CreateChild("lock");
  Points& p = tmpl->Add<Points>();
  p.inside = &lock;
  p.outside = board;
  Object& copy = Object::Instantiate(*tmpl, *board);
  Points* q = copy.Get<Points>();
  EXPECT_EQ(q->inside.get(), copy.Find("lock"));
  EXPECT_EQ(q->outside.get(), board);
}

namespace {

// A board of two tiles, one with a child of its own, each tile recording its steps.
struct Board {
  Object* root = nullptr;
  // Handles rather than pointers, so that AllGone can still ask about the tiles after their memory
  // is released.
  std::vector<Handle<Object>> tiles;
  std::vector<Handle<Recorder>> recorders;
  void Build(Scene& s) {
    root = &s.CreateRoot("board");
    Object& a = root->CreateChild("a");
    Object& g = a.CreateChild("g");
    Object& b = root->CreateChild("b");
    for (Object* o : {&a, &g, &b}) {
      tiles.emplace_back(o);
      recorders.emplace_back(&o->Add<Recorder>(o->name));
    }
  }
  bool AllGone() const {
    for (const auto& t : tiles) {
      if (t) return false;
    }
    for (const auto& r : recorders) {
      if (r) return false;
    }
    return true;
  }
};

// g is a child of a and goes before it, although it was built later; b follows as the next
// sibling.
const std::vector<std::string> kBoardDestroyed = {"destroy g", "destroy a", "destroy b"};

}  // namespace

TEST_F(LifecycleTest, ChildrenDestroyedNowGoAtOnceInTreeOrderAndTheirMemoryIsFree) {
  Board board;
  Load("A", [&](Scene& s) { board.Build(s); });
  Frames(1);
  // The later count only has to be lower, not an exact number: the handles kept in board still
  // hold life tokens, which come from the pool too.
  const size_t blocksWithTiles = pool::BlocksInUse();
  journal.clear();
  // No frame is running here, so the children go inside the call and the checks need no Step
  // before them.
  board.root->DestroyChildrenNow();
  EXPECT_EQ(journal, kBoardDestroyed);
  EXPECT_TRUE(board.AllGone());
  EXPECT_EQ(board.root->childCount(), 0);
  // Every block of the tiles is back before anything new is built; what stays is the board's own.
  EXPECT_LT(pool::BlocksInUse(), blocksWithTiles);
  Object& next = board.root->CreateChild("next");
  next.Add<Recorder>("next");
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"destroy g", "destroy a", "destroy b", "awake next",
                                               "start next", "update next"}))
      << "each tile is destroyed once; the newcomer runs as usual";
}

namespace {

// Asks for the board's tiles to go at once from inside one of the engine's walks, and notes
// whether they were still there right after the call.
struct Clearer : ComponentOf<Clearer> {
  enum class From { Update, Sequence, TilePress } from = From::Update;
  Object* board = nullptr;
  // Keeps Update from clearing during the first frame of the scene; the test sets it afterwards.
  // The other two ways in do not look at it.
  bool armed = false;
  // Points into the test, so the answer can be read after the clearer itself is destroyed.
  bool* remainedAfterCall = nullptr;
  void Clear() {
    // Taken before the call: if it still reads as present afterwards, the destruction was put off.
    // The clearer sits on this same child, so the delay also keeps this component alive for the
    // write that follows.
    Handle<Object> first(board->child(0));
    board->DestroyChildrenNow();
    *remainedAfterCall = bool(first);
  }
  void Update() override {
    if (from == From::Update && armed) {
      armed = false;
      Clear();
    }
  }
  void OnPointerDown() override {
    if (from == From::TilePress) Clear();
  }
};

Sequence ClearLater(Clearer* clearer) {
  // Waiting for a frame makes Clear run while the engine resumes sequences, not inside the call to
  // Run.
  co_await NextFrame();
  clearer->Clear();
}

}  // namespace

TEST_F(LifecycleTest, ChildrenDestroyedNowFromInsideAWalkWaitForTheEndOfTheFrame) {
  struct Case {
    const char* what;
    Clearer::From from;
  };
  const Case cases[] = {
      {"from a frame step of a tile", Clearer::From::Update},
      {"from a sequence owned by a tile", Clearer::From::Sequence},
      {"from the press on a tile's collider", Clearer::From::TilePress},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Board board;
    Load("A", [&](Scene& s) { board.Build(s); });
    // The clearer sits on the first tile, so the walk that calls it is inside what it clears.
    Object& tile = *board.root->child(0);
    // Gives the collider an extent that the press can hit.
    tile.transform.size = {1, 1};
    tile.Add<BoxCollider>();
    Clearer& clearer = tile.Add<Clearer>();
    bool remained = false;
    clearer.from = c.from;
    clearer.board = board.root;
    clearer.remainedAfterCall = &remained;
    Frames(1);
    journal.clear();
    clearer.armed = true;
    if (c.from == Clearer::From::Sequence) tile.Run(ClearLater(&clearer));
    if (c.from == Clearer::From::TilePress) {
      engine.PointerDown(engine.camera().WorldToScreen(tile.WorldPosition()));
    }
    Handle<Clearer> clearerHandle(&clearer);
    // The sequence needs one more frame, to get past its NextFrame wait.
    Frames(c.from == Clearer::From::Sequence ? 2 : 1);
    EXPECT_TRUE(remained) << "the walk still had the tiles in hand";
    EXPECT_FALSE(clearerHandle) << "the tiles went at the end of the frame";
    EXPECT_TRUE(board.AllGone());
    EXPECT_EQ(board.root->childCount(), 0);
    // One line for each tile: being destroyed late must not mean being destroyed twice.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "destroy a"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "destroy b"), 1);
  }
}
