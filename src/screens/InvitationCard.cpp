// The invitation card's moment (a free menu after a first win), its two answers and their change.
#include "src/screens/InvitationCard.h"

#include "engine/core/Engine.h"
#include "engine/data/JsonAsset.h"
#include "engine/log/Log.h"
#include "src/profile/PlayerData.h"
#include "src/services/Contains.h"
#include "src/services/SoundManager.h"
#include "src/services/rules/InvitationCard.h"

namespace {

bool Stored(const std::string& key) {
  return PlayerData::store && PlayerData::store->HasKey(key);
}

// A mark holds 1; another value (a damaged store) still counts as set, and says so.
void WarnIfDamaged(const std::string& key) {
  engine::PrefStore* store = PlayerData::store;
  if (!store || !store->HasKey(key)) return;
  if (store->HoldsInt(key) && store->GetInt(key) == 1) return;
  engine::Log::Warning("invitation card: \"" + key + "\" holds " +
                       engine::ShortText(store->Describe(key).value_or("")) +
                       ", not 1; it counts as set");
}

}  // namespace

void InvitationCard::Start() {
  if (engine::Object* p = panel.get()) p->SetActive(false);
  WarnIfDamaged(keys::kFirstWin);
  WarnIfDamaged(keys::kInvitationCardSeen);
  due_ = Due();
}

bool InvitationCard::Due() const {
  // A stored mark of any kind counts: a damaged one never brings the card back (nor asks twice).
  rules::InvitationFacts facts;
  facts.systemAsks = engine().NotificationsAskable();
  facts.allowed = engine().NotificationsAllowed();
  facts.switchTouched = Stored(keys::kIsNotificationOn);
  facts.won = Stored(keys::kFirstWin);
  facts.seen = Stored(keys::kInvitationCardSeen);
  return rules::InvitationCardDue(facts);
}

bool InvitationCard::Showing() const {
  const engine::Object* p = panel.get();
  return p && p->activeSelf();
}

void InvitationCard::Update() {
  if (!due_) return;
  const bool free = !menuFree || menuFree();
  if (Showing()) {
    if (!free) PutAway();
    return;
  }
  if (!free) {
    object().Stop(rising_);
    rising_ = 0;
    // What covers the menu may go without anything moving after it (a panel hidden at the end of
    // its closing): the loop, which sleeps while nothing moves, comes back to look.
    engine().WakeWithin(kLookAgainSeconds);
  } else if (rising_ == 0) {
    rising_ = object().Run(RiseWhenSettled(this));
  }
}

engine::Sequence InvitationCard::RiseWhenSettled(engine::Handle<InvitationCard> self) {
  co_await engine::Wait(kSettleSeconds);
  InvitationCard* card = self.get();
  if (!card) co_return;
  card->rising_ = 0;
  // The system's answer may have come from elsewhere meanwhile (the page's own settings).
  card->due_ = card->Due();
  if (card->due_) card->Show();
}

void InvitationCard::Show() {
  engine::Object* p = panel.get();
  if (!p) return;
  p->SetActive(true);
  if (engine::Animator* m = motion.get()) m->SetTrigger("OpenInvitation");
  engine::Log::Info("invitation card: offered after the first win");
}

void InvitationCard::PutAway() {
  if (engine::Object* p = panel.get()) p->SetActive(false);
}

void InvitationCard::RemindMe() {
  Answer(true);
}

void InvitationCard::NotNow() {
  Answer(false);
}

void InvitationCard::Answer(bool remind) {
  // Once: a second tap or the back key while the card sinks away answers nothing more.
  if (!due_ || !Showing()) return;
  due_ = false;
  if (auto* s = Singleton<SoundManager>::Instance.get()) s->ClickSound();
  auto answer = PlayerData::BeginTransaction();
  PlayerData::SavePref(keys::kInvitationCardSeen, 1);
  if (remind) Contains::IsNotificationOn(true);
  if (!answer.Commit() && PlayerData::store && !PlayerData::store->ReadOnly()) {
    engine::Log::Warning("invitation card: the answer was not stored; the card may come again");
  }
  engine::Log::Info(std::string("invitation card: ") + (remind ? "remind me" : "not now"));
  if (engine::Animator* m = motion.get()) m->SetTrigger("CloseInvitation");
  object().Run(HideAfterClosing(this));
  if (remind) engine().AskNotificationPermission();
}

engine::Sequence InvitationCard::HideAfterClosing(engine::Handle<InvitationCard> self) {
  co_await engine::Wait(kCloseSeconds);
  if (InvitationCard* card = self.get()) card->PutAway();
}
