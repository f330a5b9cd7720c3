// Audio's channels: normal channels reused and freed, temporary channels,
// dedicated channels replaced, random plays, missing and damaged clips, mute.
#include "framework/audio/Audio.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "tests/framework/audio/AudioFixture.h"

namespace {

// Clips have to be added before Ready() packages them. Their lengths serve the tests: Beep ends
// within a few frames, while Long outlasts the default 2 seconds of StepFor.
class AudioChannelTest : public AudioTest {
 protected:
  AudioChannelTest() {
    AddClip("Beep", 0.2f);
    AddClip("Long", 5.0f);
    AddClip("Other", 1.0f);
    Ready();
  }
  // Runs before the base fixture's destructors, so the component is destroyed while the runtime
  // still exists.
  ~AudioChannelTest() override { Audio::Destroy(); }

  static Audio& audio() { return Audio::Instance(); }
  // Plays and waits until the clip sounds (it may load first).
  Audio::Package PlayNormal(const std::string& name) {
    // Needs a play that yields a package, because the wait dereferences it; a muted Audio would
    // give null. The result of the wait is dropped, so callers check for themselves that the clip
    // sounded.
    Audio::Package pkg = audio().Play(name, Audio::ChannelType::None);
    StepFor([&] { return pkg->channel && pkg->channel->isPlaying(); });
    return pkg;
  }
  static int Temps() {
    int temps = 0;
    // Temporary channels are children of the audio object and are told apart by their name prefix.
    for (Transform* child : audio().transform().children())
      temps += child->gameObject().name().starts_with("~temp:");
    return temps;
  }
};

TEST_F(AudioChannelTest, ANormalChannelIsFreedTheFrameAfterItsClipStopsAndThenReused) {
  ASSERT_EQ(audio().audioChannels.size(), 4u);
  Audio::Package pkg = PlayNormal("Beep");
  ASSERT_TRUE(pkg);
  EXPECT_EQ(pkg, audio().audioChannels.front());
  EXPECT_TRUE(pkg->isUsed);
  EXPECT_EQ(pkg->channel->clip->name(), "Beep");

  // Freeing lags by one frame: isUsed stays true in the frame in which playback ends, and the next
  // step clears it and takes the clip off.
  ASSERT_TRUE(StepFor([&] { return !pkg->channel->isPlaying(); }));
  EXPECT_TRUE(pkg->isUsed) << "still used in the frame it stopped";
  runtime->Step();
  EXPECT_FALSE(pkg->isUsed);
  EXPECT_FALSE(pkg->channel->clip) << "the clip is taken off a freed channel";

  EXPECT_EQ(PlayNormal("Other"), pkg) << "the first free channel is reused";
  EXPECT_EQ(Temps(), 0);
  EXPECT_EQ(Played(), (std::vector<std::string>{"Beep", "Other"}));
}

TEST_F(AudioChannelTest, WithEveryChannelBusyASoundGetsATemporaryChannelForItsLength) {
  // Four clips of 5 seconds hold all four normal channels long enough for the fifth play to find
  // none free.
  for (int i = 0; i < 4; ++i) PlayNormal("Long");
  Audio::Package temp = PlayNormal("Beep");
  ASSERT_TRUE(temp && temp->channel);
  EXPECT_EQ(temp->channel->gameObject().name(), "~temp:Beep");
  EXPECT_EQ(temp->channel->transform().parent(), &audio().transform());
  EXPECT_TRUE(temp->isUsed);
  EXPECT_EQ(std::count(audio().audioChannels.begin(), audio().audioChannels.end(), temp), 0);
  // Read after PlayNormal has seen the clip playing, so the measured time can be off by a frame or
  // so; the tolerance of 0.05 covers that.
  const float started = Time::time;
  ASSERT_TRUE(StepFor([&] { return !temp->channel; }));
  EXPECT_NEAR(Time::time - started, 0.2f, 0.05f) << "destroyed once the clip's length has passed";
}

TEST_F(AudioChannelTest, DedicatedChannelsReplaceWhatTheyPlay) {
  // A play on a dedicated channel returns null even when it succeeds, so the result has to be
  // watched on the channel itself.
  EXPECT_EQ(audio().Play("Long", Audio::ChannelType::UI), nullptr);
  StepFor([&] { return audio().UIChannel->isPlaying(); });
  EXPECT_EQ(audio().Play("Other", Audio::ChannelType::UI), nullptr);
  // Long may still be playing here, so isPlaying() could not tell when Other has taken over. The
  // clip's name can.
  StepFor([&] { return audio().UIChannel->clip->name() == "Other"; });
  EXPECT_TRUE(audio().UIChannel->isPlaying());
  EXPECT_EQ(audio().UIChannel->clip->name(), "Other");

  EXPECT_EQ(audio().Play("Beep", Audio::ChannelType::Backgroud), nullptr);
  StepFor([&] { return audio().BgChannel->isPlaying(); });
  EXPECT_TRUE(audio().BgChannel->loop) << "the background channel it makes loops";
  EXPECT_EQ(audio().Play("Beep", static_cast<Audio::ChannelType>(7)), nullptr);
  // Half a second is more than twice Beep's 0.2 seconds. The count of 1 below thus also shows that
  // a looping clip is logged as one start, however often it wraps.
  runtime->RunFor(0.5f);
  const std::vector<std::string> played = Played();
  EXPECT_EQ(std::count(played.begin(), played.end(), "Beep"), 1) << "an unknown channel type plays nothing";
  EXPECT_TRUE(audio().BgChannel->isPlaying());
}

TEST_F(AudioChannelTest, APlayByChanceStaysWithinItsBounds) {
  const std::vector<std::string> list{"Beep", "Other"};
  int always = 0, never = 0, rarely = 0;
  for (int i = 0; i < 200; ++i) {
    // Each comparison adds 1 for a play and 0 for null. A chance of 100 always plays and -1 never
    // does, while 0 still plays now and then: about 2 times in 200 calls, far below the bound of
    // 20.
    always += audio().Play(list, 100) != nullptr;
    never += audio().Play(list, -1) != nullptr;
    rarely += audio().Play(list, 0) != nullptr;
    runtime->Step();
  }
  EXPECT_EQ(always, 200);
  EXPECT_EQ(never, 0);
  EXPECT_LT(rarely, 20) << "0 plays in about 1 of 101 calls";
  // An empty list has nothing to pick from, so it gives null even at 100.
  EXPECT_EQ(audio().Play(std::vector<std::string>{}, 100), nullptr);
}

TEST_F(AudioChannelTest, MutingStopsEveryChannelAndPlaysNothing) {
  Audio::Package pkg = PlayNormal("Long");
  audio().Play("Long", Audio::ChannelType::Backgroud);
  StepFor([&] { return audio().BgChannel->isPlaying(); });
  // Taken once both clips sound, so that a later start would show as a difference.
  const std::size_t played = Played().size();
  audio().SetMute(true);
  // No frame runs between muting and these checks, so the channels must stop inside SetMute.
  EXPECT_FALSE(pkg->channel->isPlaying());
  EXPECT_FALSE(audio().BgChannel->isPlaying());
  EXPECT_EQ(audio().Play("Beep", Audio::ChannelType::None), nullptr);
  EXPECT_EQ(audio().Play("Beep", Audio::ChannelType::UI), nullptr);
  // Gives a play that was only postponed time to start; the unchanged count shows that muted plays
  // are dropped.
  runtime->RunFor(0.3f);
  EXPECT_EQ(Played().size(), played);
  audio().SetMute(false);
  EXPECT_TRUE(PlayNormal("Beep"));
  // Exactly one more start: unmuting does not restart the clips that muting stopped.
  EXPECT_EQ(Played().size(), played + 1);
}

// Unlike AudioChannelTest it does not call Ready() in its constructor, because each test first
// adds clips of its own.
class AudioBadClipTest : public AudioTest {
 protected:
  ~AudioBadClipTest() override { Audio::Destroy(); }
};

TEST_F(AudioBadClipTest, MissingAndDamagedClipsPlayAsSilenceWithOneReportEach) {
  // Breaks off after seven bytes, so the file is found and read but cannot be decoded. Nowhere, in
  // contrast, is not in the path list at all.
  AddClipBytes("Broken", {'R', 'I', 'F', 'F', 1, 2, 3});
  AddClip("Beep", 0.2f);
  Ready();
  Audio& audio = Audio::Instance();
  // Repeats the plays to show that the first failure is remembered: later rounds must find the
  // clip marked as missing and add no report.
  for (int i = 0; i < 3; ++i) {
    for (const char* name : {"Nowhere", "Broken"}) {
      Audio::Package pkg = audio.Play(name, Audio::ChannelType::None);
      // Even a clip that cannot sound gets a package; the failure shows only once isLoading has
      // cleared.
      ASSERT_TRUE(pkg);
      ASSERT_TRUE(StepFor([&] { return !pkg->isLoading; }));
      EXPECT_FALSE(pkg->channel && pkg->channel->isPlaying());
    }
    audio.Play("Broken", Audio::ChannelType::UI);
    // The UI play returns no package, so its loading state is read from UIAudioPkg.
    ASSERT_TRUE(StepFor([&] { return !audio.UIAudioPkg->isLoading; }));
  }
  EXPECT_TRUE(audio.audioDict.at("Nowhere").missing);
  EXPECT_TRUE(audio.audioDict.at("Broken").missing);
  EXPECT_TRUE(Played().empty());
  EXPECT_EQ(Errors("Audio/Nowhere"), 1) << "a missing clip is reported once, however often it is played";
  // A damaged one once too: the decoder says what is wrong, the resource system which path failed.
  EXPECT_EQ(Errors("cannot decode audio/Broken.wav"), 1);
  EXPECT_EQ(Errors("Broken"), 2);

  // Every normal channel is free again, and a missing clip's temporary channel goes at once.
  runtime->Step();
  // No frame runs between these plays, so they must fill channels 0 to 3 in order. That leaves no
  // normal channel for the play of Nowhere below, which therefore gets a temporary one.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(audio.Play("Beep", Audio::ChannelType::None), audio.audioChannels[i]);
  Audio::Package temp = audio.Play("Nowhere", Audio::ChannelType::None);
  ASSERT_TRUE(temp && temp->channel);
  runtime->Step();
  EXPECT_FALSE(temp->channel);
}

TEST_F(AudioBadClipTest, ChannelsDestroyedWhileTheyPlayOrLoadLoseNothing) {
  AddClip("Beep", 0.5f);
  AddClip("Late", 0.5f);
  Ready();
  Audio& audio = Audio::Instance();
  std::vector<Audio::Package> playing;
  // The first four plays take the normal channels and the fifth a temporary one, so front() and
  // back() are one of each kind.
  for (int i = 0; i < 5; ++i) playing.push_back(audio.Play("Beep", Audio::ChannelType::None));
  ASSERT_TRUE(StepFor([&] { return playing.back()->channel->isPlaying(); }));
  Object::Destroy(&playing.front()->channel->gameObject());
  Object::Destroy(&playing.back()->channel->gameObject());  // the temporary one
  // A channel whose object goes while its clip still loads.
  audio.Play("Late", Audio::ChannelType::UI);
  // Kept because the UI play returns null; the package must stay readable after its channel's
  // object is gone.
  const Audio::Package loading = audio.UIAudioPkg;
  ASSERT_TRUE(loading->isLoading);
  Object::Destroy(&loading->channel->gameObject());
  // The load runs to its end without a channel, and isLoading still has to clear.
  ASSERT_TRUE(StepFor([&] { return !loading->isLoading; }));
  // Longer than the clips' 0.5 seconds, so the surviving channels finish and become free again.
  runtime->RunFor(1.0f);
  EXPECT_FALSE(playing.front()->channel);
  EXPECT_FALSE(playing.front()->isUsed) << "a channel that went away is freed";
  Audio::Package next = audio.Play("Beep", Audio::ChannelType::None);
  ASSERT_TRUE(next);
  // The front package is free as well, but its audio source is gone, so the search must pass over
  // it.
  EXPECT_NE(next, playing.front()) << "a channel without a source is skipped";
  EXPECT_EQ(Errors(), 0);

  // The component itself going while a clip loads.
  audio.Play("Other", Audio::ChannelType::None);
  // This test never added a clip named Other, so its load is bound to fail. The one error below
  // shows that the load still ended after the component was destroyed.
  Audio::Destroy();
  runtime->RunFor(0.5f);
  EXPECT_EQ(Errors("Audio/Other"), 1) << "the load ends as usual, with nobody to play it";
}

}  // namespace
