// Hit judgement: what each tagged volume the runner enters or leaves does to the counters, the
// feedback, the character's animator, the vibrations and the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/device/device_services.h"
#include "engine/particles/particle_emitter.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/text.h"
#include "game/player/explosion.h"
#include "level_fixture.h"

namespace kelvora::testing {
namespace {

// Drives a PlayerController in a headless engine and checks how it judges the volumes a runner
// meets. A rig wires the controller to its feedback objects, starts the run, then hands it trigger
// events directly, so no collider has to be moved into another. Effects are read back from the
// objects, the recorded vibrations, the preferences and static run state. Those statics belong to
// the whole process, so the rig resets them when it is built and again when it is destroyed.
// Delayed effects appear only after enough frames have been run.
const std::initializer_list<const char*> kParameters = {"BacktoRun", "Kick_1", "Kick_2", "Kick_3", "Kick_4",
                                                        "Punch_1", "Falling", "FallingSide", "FallingRight",
                                                        "isGameStarted", "GameIsOn"};

// The runner's controller with every feedback object it is given in a level, an audio manager
// with three beats, and the device service recording vibrations. The run is on.
struct Rig {
  // Declaration order matters here: the preferences and the mixer come before the engine that is
  // given their addresses, so they are destroyed after it. The device service takes the engine's
  // address and so has to follow it.
  TempPrefs prefs{"hits"};
  Mixer mixer;
  Engine engine;
  DeviceServices device{&engine};
  PlayerController* pc = nullptr;
  Animator* character = nullptr;
  AudioManager* audio = nullptr;
  Text* comboText = nullptr;
  Text* scoreText = nullptr;
  Object* perfect = nullptr;
  Object* missed = nullptr;
  Animator* missedAnim = nullptr;
  ParticleEmitter* particles = nullptr;

  // `beforeCreation` runs with everything wired, before the components' creation.
  explicit Rig(const std::function<void(Rig&)>& beforeCreation = {}) {
    resetRunState();
    engine.provide<PrefsStore>(&prefs.store);
    engine.provide<Mixer>(&mixer);
    engine.provide<DeviceServices>(&device);
    // Holds back the components' creation until endBatch, so that the controller finds its fields
    // already assigned when it is created.
    engine.beginBatch();
    audio = &engine.createObject("AudioManager").add<AudioManager>();
    // The source starts without a clip. The move test relies on this to tell that a punch plays no
    // beat.
    audio->Beat = mixer.createSource();
    for (const char* n : {"beat1", "beat2", "beat3"}) audio->BassBeat.push_back(AudioClip::withLength(n, 0.2));
    Object& runner = engine.createObject("Player");
    pc = &runner.add<PlayerController>();
    Object& model = engine.createObject("Model", &runner);
    // Starts inactive so that the creation test can see the controller switch the on-screen
    // character on.
    model.setActive(false);
    character = &animatorWith(model, kParameters);
    pc->CharacterOnScreen = {&model};
    pc->animator = {character};
    comboText = &engine.createObject("Combo").add<Text>();
    scoreText = &engine.createObject("Score").add<Text>();
    perfect = &engine.createObject("Perfect");
    missed = &engine.createObject("MissedSprite");
    missedAnim = &animatorWith(*missed, {});
    particles = &engine.createObject("Sparks").add<ParticleEmitter>();
    pc->comboText = comboText;
    pc->_ScoreText = scoreText;
    pc->PerfectSprite = perfect;
    pc->MissedSprite = missed;
    pc->Missed = missedAnim;
    pc->perfectParticle = particles;
    pc->explode = &engine.createObject("Slicer", &runner).add<Explosion>();
    if (beforeCreation) beforeCreation(*this);
    engine.endBatch();
    frame();  // first frames
    // At scale 1 the seconds run by a test equal seconds of game time. Tests that need the two to
    // differ set their own scale afterwards.
    engine.time().setTimeScale(1);
    PlayerManager::isGameStarted = true;
    frame();  // the run is on: vibration lengths are set
  }
  ~Rig() { resetRunState(); }

  void frame(double seconds = 1.0 / 60) { engine.runFrame(seconds); }
  // Runs whole frames of a sixtieth of a second, rounded to the nearest count: 0.2 becomes 12
  // frames and 0.45 becomes 27. Waits therefore need some margin around the moment they check.
  void seconds(double s) {
    for (int i = 0, n = static_cast<int>(s * 60 + 0.5); i < n; ++i) frame();
  }
  // Makes a trigger box with the given tag. Its position is left alone, since the tests deliver
  // the events themselves and only the tag and the object's state matter.
  Collider& volume(const std::string& tag) {
    Object& o = engine.createObject(tag + "Volume");
    o.setTag(tag);
    return o.add<BoxCollider>(glm::vec3(1.0f), glm::vec3(0.0f), true);
  }
  // Returns the collider so that a test can later pass the same one to leave, or see whether the
  // controller switched its object off.
  Collider& enter(const std::string& tag) {
    Collider& v = volume(tag);
    engine.sendTrigger(*pc, v, true);
    return v;
  }
  void leave(Collider& v) { engine.sendTrigger(*pc, v, false); }
  // Counts the cut halves still alive; destroyed ones are skipped even if the engine still visits
  // them.
  int pieces() const {
    int n = 0;
    engine.forEachObject([&n](const Object& o) { n += o.name() == "Piece" && !o.isDestroyed(); });
    return n;
  }
};

TEST(HitJudgement, CreationAndFirstFrameSetTheStage) {
  // The leftovers are set inside the batch, after the rig's own reset, so only the controller's
  // creation and the first frames can clear them. Set any earlier, they would be wiped by the
  // reset and the checks would prove nothing.
  Rig rig([](Rig& r) {  // left over from an earlier level
    PlayerController::HitCounter = PlayerController::MissedCounter = PlayerController::MaxCombo = 7;
    PlayerController::_Score = 70;
    TileManager::timeFinished = PlayerController::GameisEnded = true;
    r.perfect->setActive(true);
    r.missed->setActive(true);
    r.comboText->object().setActive(true);
    r.particles->setEmitting(true);
    r.character->setEnabled(false);
  });
  EXPECT_EQ(PlayerController::HitCounter + PlayerController::MissedCounter + PlayerController::MaxCombo, 0);
  EXPECT_EQ(PlayerController::_Score, 0);
  EXPECT_FALSE(TileManager::timeFinished);
  EXPECT_FALSE(PlayerController::GameisEnded);
  EXPECT_FALSE(rig.perfect->activeSelf());
  EXPECT_FALSE(rig.missed->activeSelf());
  EXPECT_FALSE(rig.comboText->object().activeSelf());
  EXPECT_TRUE(rig.pc->CharacterOnScreen[0]->activeSelf());
  EXPECT_TRUE(rig.character->enabled());
  EXPECT_FALSE(rig.missedAnim->enabled());
  EXPECT_FALSE(rig.particles->isEmitting());
  // These lengths are filled in by a frame with the run on, which is why the rig runs one more
  // after setting isGameStarted.
  EXPECT_EQ(rig.pc->Vibstren, 40);
  EXPECT_EQ(rig.pc->EndVib, 60);
}

TEST(HitJudgement, EachTagDoesItsOwnThing) {
  struct Case {
    const char* tag;
    std::vector<const char*> raised;  // animator parameters set to true
    bool fell;
    std::vector<int> vibrations;
    int score, hits, misses, maxCombo;
    const char* combo;  // comboText afterwards
    bool comboShown, perfectShown, missedShown;
    int pieces;
  };
  // Before each: a streak of 3 on screen, "BacktoRun" true.
  const Case cases[] = {
      {"Stop", {"Falling"}, true, {60}, 0, 0, 0, 3, "x3", true, true, false, 0},
      {"FallingSide", {"FallingSide"}, true, {}, 0, 0, 0, 3, "x3", true, true, false, 0},
      {"FallingSideRight", {"FallingRight"}, true, {}, 0, 0, 0, 3, "x3", true, true, false, 0},
      {"Obstacle", {"BacktoRun"}, false, {40}, 5, 0, 0, 3, "x3", true, true, false, 2},
      {"Anim_Kick", {"Kick_1"}, false, {}, 0, 0, 0, 3, "x3", true, true, false, 0},
      {"Anim_Kick2", {"Kick_2"}, false, {}, 0, 0, 0, 3, "x3", true, true, false, 0},
      {"Anim_Kick3", {"Kick_3"}, false, {}, 0, 0, 0, 3, "x3", true, true, false, 0},
      {"Anim_Kick4", {"Kick_4"}, false, {}, 0, 0, 0, 3, "x3", true, true, false, 0},
      {"Punch_1", {"Punch_1"}, false, {}, 0, 0, 0, 3, "x3", true, true, false, 0},
      {"Combo_1", {"BacktoRun"}, false, {}, 0, 1, 0, 4, "x4", true, true, false, 0},
      {"Missed", {"BacktoRun"}, false, {}, 0, 0, 1, 3, "x0", false, false, true, 0},
      {"Tile", {"BacktoRun"}, false, {}, 0, 0, 0, 3, "x3", true, true, false, 0},
      {"Untagged", {"BacktoRun"}, false, {}, 0, 0, 0, 3, "x3", true, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    // A fresh rig for each row keeps counters, pending sequences and the high score of one tag
    // from leaking into the next.
    Rig rig;
    // Only the streak and its best are preset; HitCounter stays 0. Combo_1 therefore gives 1 hit
    // but a streak and best of 4, while Missed shows x0 and leaves the best at 3.
    rig.pc->comboCounter = 3;
    PlayerController::MaxCombo = 3;
    // A text the controller would not write: finding "x3" even after an untagged volume shows that
    // the label is rewritten on each entry, not just when the streak changes.
    rig.comboText->text = "stale";
    rig.comboText->object().setActive(true);
    rig.perfect->setActive(true);
    rig.character->setBool("BacktoRun", true);
    Collider& v = rig.enter(c.tag);

    // Parameters a row does not list must be false. This also checks that a move or a fall clears
    // the BacktoRun set above, as in the Anim_Kick row, where Kick_1 alone may remain. The two
    // skipped names are not part of the table.
    for (const char* p : kParameters) {
      if (std::string(p) == "isGameStarted" || std::string(p) == "GameIsOn") continue;
      const bool raised = std::find_if(c.raised.begin(), c.raised.end(),
                                       [p](const char* r) { return std::string(r) == p; }) != c.raised.end();
      EXPECT_EQ(rig.character->getBool(p), raised) << p;
    }
    EXPECT_EQ(PlayerController::GameisEnded, c.fell);
    EXPECT_EQ(PlayerController::thisisENd, c.fell);
    EXPECT_EQ(TileManager::ReviveEligible, c.fell);
    EXPECT_EQ(TileManager::StopTime, c.fell);
    EXPECT_EQ(rig.device.vibrations(), c.vibrations);
    EXPECT_EQ(PlayerController::_Score, c.score);
    EXPECT_EQ(PlayerController::HitCounter, c.hits);
    EXPECT_EQ(PlayerController::MissedCounter, c.misses);
    EXPECT_EQ(PlayerController::MaxCombo, c.maxCombo);
    EXPECT_EQ(rig.comboText->text, c.combo);
    EXPECT_EQ(rig.comboText->object().activeSelf(), c.comboShown);
    EXPECT_EQ(rig.perfect->activeSelf(), c.perfectShown);
    EXPECT_EQ(rig.missed->activeSelf(), c.missedShown);
    EXPECT_EQ(rig.missedAnim->enabled(), c.missedShown);
    const bool cube = std::string(c.tag) == "Obstacle";
    EXPECT_EQ(v.object().activeSelf(), !cube);
    EXPECT_EQ(PlayerController::onHit, cube);
    EXPECT_EQ(rig.scoreText->text, cube ? "5" : "");
    // The store starts without a high score, so the 5 points of a cube are at once the new best,
    // and rows that score nothing leave it at 0.
    EXPECT_EQ(rig.prefs.store.getInt(keys::HighScore), c.score);
    EXPECT_EQ(rig.pieces(), c.pieces);
  }
}

TEST(HitJudgement, MovesEndOnTimeWithTheirBeat) {
  struct Case {
    const char* tag;
    const char* parameter;
    int beat;        // index into the beat clips, -1 for none
    double endsAt;   // seconds of game time
    // Whether leaving the volume ends the move at once. Where it is false, the move goes on until
    // its time is up.
    bool endsOnLeave;
  };
  const Case cases[] = {
      {"Anim_Kick", "Kick_1", 0, 0.3, false}, {"Anim_Kick2", "Kick_2", 0, 0.5, true},
      {"Anim_Kick3", "Kick_3", 1, 0.5, true}, {"Anim_Kick4", "Kick_4", 2, 0.5, true},
      {"Punch_1", "Punch_1", -1, 0.3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    {
      Rig rig;
      rig.engine.time().setTimeScale(2);  // game time: the ends come at half the real time
      rig.enter(c.tag);
      if (c.beat < 0)
        EXPECT_EQ(rig.audio->Beat->clip(), nullptr);
      else
        EXPECT_EQ(rig.audio->Beat->clip(), rig.audio->BassBeat[static_cast<size_t>(c.beat)]);
      // Stops 0.1 s of game time short of the end: for 0.3 this runs 0.1 s, or 0.2 s at double
      // speed. The next 0.1 s brings game time to 0.4, past the end. A move timed in real seconds
      // would still be raised then.
      rig.seconds(c.endsAt / 2 - 0.05);
      EXPECT_TRUE(rig.character->getBool(c.parameter));
      EXPECT_FALSE(rig.character->getBool("BacktoRun"));
      rig.seconds(0.1);
      EXPECT_FALSE(rig.character->getBool(c.parameter));
      EXPECT_TRUE(rig.character->getBool("BacktoRun"));
    }
    {
      // Second pass at normal speed, leaving after one frame, well before the timed end. The last
      // wait confirms that the move is over whichever way it ended.
      Rig rig;
      Collider& v = rig.enter(c.tag);
      rig.frame();
      rig.leave(v);
      EXPECT_EQ(rig.character->getBool(c.parameter), !c.endsOnLeave) << "left the volume";
      EXPECT_EQ(rig.character->getBool("BacktoRun"), c.endsOnLeave);
      rig.seconds(c.endsAt + 0.1);
      EXPECT_FALSE(rig.character->getBool(c.parameter));
    }
  }
}

TEST(HitJudgement, ComboParticlesFollowTheStreakBands) {
  constexpr Color kYellow{1.0f, 0.92f, 0.016f, 1.0f};
  constexpr Color kCyan{0.0f, 1.0f, 1.0f, 1.0f};
  constexpr Color kMarker{0.5f, 0.1f, 0.1f, 1.0f};
  struct Band {
    int hit;
    bool emitting;
    Color color;
    float speed;
  };
  // At 20 and 30 the particles are left as they were: a marker state set before shows it.
  const Band bands[] = {{10, false, kYellow, 1}, {11, true, kYellow, 1}, {19, true, kYellow, 1},
                        {20, false, kMarker, 0.5f}, {21, true, kCyan, 2},  {29, true, kCyan, 2},
                        {30, false, kMarker, 0.5f}};
  Rig rig;
  EXPECT_EQ(rig.particles->startColor, kYellow);
  int hits = 0;
  for (const Band& b : bands) {
    SCOPED_TRACE(b.hit);
    // Brings the streak to one short of the band's hit, so the marker state can be set just before
    // the hit under test. The count carries over between bands because the streak is never broken.
    for (; hits < b.hit - 1; ++hits) rig.enter("Combo_1");
    if (b.hit == 20 || b.hit == 30) {
      rig.particles->setEmitting(false);
      rig.particles->startColor = kMarker;
      rig.particles->playbackSpeed = 0.5f;
    }
    rig.enter("Combo_1");
    ++hits;
    EXPECT_EQ(rig.particles->isEmitting(), b.emitting);
    EXPECT_EQ(rig.particles->startColor, b.color);
    EXPECT_FLOAT_EQ(rig.particles->playbackSpeed, b.speed);
    if (b.hit == 20) rig.particles->setEmitting(true);  // as the 19th left it
  }
  EXPECT_EQ(PlayerController::MaxCombo, 30);
  EXPECT_EQ(rig.comboText->text, "x30");

  // Emission was switched off for the 30th hit, so it has to be on again for the miss to have
  // something to stop.
  rig.particles->setEmitting(true);
  rig.enter("Missed");
  EXPECT_FALSE(rig.particles->isEmitting());
  EXPECT_EQ(PlayerController::MaxCombo, 30);
  EXPECT_EQ(PlayerController::HitCounter, 30);
  EXPECT_EQ(rig.comboText->text, "x0");
  // The miss restarts the streak but keeps the total hits and the best streak, so the next hit
  // reads x1 while MaxCombo stays at 30.
  rig.enter("Combo_1");
  EXPECT_EQ(rig.comboText->text, "x1");
  EXPECT_EQ(PlayerController::MaxCombo, 30);
}

TEST(HitJudgement, CubesScoreEveryTimeButVibrateAtMostEveryThirdOfASecond) {
  Rig rig;
  // Placed between the second and third totals: 5 and 10 leave the stored 12 alone, and 15
  // replaces it.
  rig.prefs.store.setInt(keys::HighScore, 12);
  rig.enter("Obstacle");
  rig.seconds(0.2);
  rig.enter("Obstacle");
  EXPECT_EQ(rig.device.vibrations(), std::vector<int>{40});
  EXPECT_EQ(PlayerController::_Score, 10);
  EXPECT_EQ(rig.prefs.store.getInt(keys::HighScore), 12) << "not beaten yet";
  // Together 12 and 9 frames make 0.35 s, just over a third of a second, so this cube may vibrate
  // again. The one at 0.2 s scored without vibrating.
  rig.seconds(0.15);  // 0.35 s after the first
  rig.enter("Obstacle");
  EXPECT_EQ(rig.device.vibrations(), (std::vector<int>{40, 40}));
  EXPECT_EQ(PlayerController::_Score, 15);
  EXPECT_EQ(rig.scoreText->text, "15");
  EXPECT_EQ(rig.prefs.store.getInt(keys::HighScore), 15);
  EXPECT_EQ(rig.pieces(), 6);
}

TEST(HitJudgement, WithVibrationOffTheServiceIsAskedForNothing) {
  Rig rig;
  Events::VibStrength = false;
  // The lengths are refreshed by a frame, so the setting needs one before it takes effect.
  rig.frame();
  rig.enter("Obstacle");
  rig.enter("Stop");
  // Both calls still reach the service, each with a length of 0. The fall's call comes straight
  // after the cube's and is not held back by the pause between cube vibrations.
  EXPECT_EQ(rig.device.vibrations(), (std::vector<int>{0, 0}));
}

TEST(HitJudgement, AFallCancelsPendingSequencesButNotDelayedCalls) {
  Rig rig;
  rig.enter("Missed");
  rig.enter("Anim_Kick2");
  rig.enter("Anim_Kick");
  // At 0.2 s all three are still pending: the sign and the timed kick would end at 0.5 s, the
  // plain kick at 0.3 s. The fall has to arrive before the earliest of them.
  rig.seconds(0.2);
  rig.enter("FallingSide");
  rig.seconds(1.0);
  EXPECT_TRUE(rig.missed->activeSelf()) << "the Missed sign is not hidden any more";
  EXPECT_TRUE(rig.character->getBool("Kick_2")) << "the timed kick does not end";
  EXPECT_FALSE(rig.character->getBool("Kick_1")) << "the plain kick's delayed end still runs";

  // Without a fall the sign goes after half a second.
  Rig calm;
  // Building a second rig resets the shared statics, so checks on the first one belong above this
  // line.
  calm.enter("Missed");
  calm.seconds(0.45);
  EXPECT_TRUE(calm.missed->activeSelf());
  calm.seconds(0.1);
  EXPECT_FALSE(calm.missed->activeSelf());
}

TEST(HitJudgement, AFallEndsTheRunTwoAndAHalfSecondsOfGameTimeLater) {
  Rig rig;
  rig.engine.time().setTimeScale(2);
  rig.enter("Stop");
  // 72 frames at double speed give 2.4 s of game time; the 6 that follow bring it to 2.6 s, so the
  // end at 2.5 s falls between the two checks.
  rig.seconds(1.2);  // 2.4 s of game time
  EXPECT_FALSE(TileManager::gameOver);
  rig.seconds(0.1);
  EXPECT_TRUE(TileManager::gameOver);
}

}  // namespace
}  // namespace kelvora::testing
