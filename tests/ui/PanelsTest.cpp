// The level-select and settings panels: fade and slide in and out, and the sound and music switches.
#include "tests/ui/ScreensFixture.h"

namespace zx::test {
namespace {

TEST_F(ScreensTest, APanelFadesAndSlidesInThenOutAndHidesWhenTheFadeEnds) {
    Build();
    // The checks right after the click catch the first moment of the animation: the content still
    // far below the screen and the background almost clear.
    ASSERT_TRUE(Click("ShowSetting"));
    EXPECT_TRUE(Shown(ui->panelSetting));
    EXPECT_LT(ui->contentSetting->transform.localPosition.y, -1000);
    EXPECT_LT(ui->bgSetting->color.a, 0.2f);
    // The slide is over within 0.4 seconds but the fade needs longer, so the background is checked
    // only after 0.6. Closing runs the same way, which is why the panel is still shown at 0.4 with
    // its content already down at -1300.
    Seconds(0.4);
    EXPECT_FLOAT_EQ(ui->contentSetting->transform.localPosition.y, 0);
    Seconds(0.2);
    EXPECT_EQ(ui->bgSetting->color, Color::White());

    ASSERT_TRUE(Click("CloseSetting"));
    Seconds(0.4);
    EXPECT_FLOAT_EQ(ui->contentSetting->transform.localPosition.y, -1300);
    EXPECT_TRUE(Shown(ui->panelSetting)) << "still fading";
    Seconds(0.2);
    EXPECT_FALSE(Shown(ui->panelSetting));
    EXPECT_EQ(ui->bgSetting->color, (Color{1, 1, 1, 0}));
}

// The panel is reopened 0.2 seconds into closing, while the fade that would hide it is still
// running. The last 0.6 seconds run past the moment when that fade would have ended, so a leftover
// hide would show up here.
TEST_F(ScreensTest, ReopeningWhileThePanelFadesOutKeepsItOpen) {
    Build();
    ui->ShowSelectLevel();
    Seconds(0.6);
    ui->CloseSelectLevel();
    Seconds(0.2);
    ui->ShowSelectLevel();
    Seconds(0.6);
    EXPECT_TRUE(Shown(ui->panelSelectLevel));
    EXPECT_EQ(ui->bgSelectLevel->color, Color::White());
    EXPECT_FLOAT_EQ(ui->contentSelectLevel->transform.localPosition.y, 0);
}

TEST_F(ScreensTest, SettingsShowTheStoredSwitches) {
    // The two settings are opposite, so a switch that read the other one's value would be caught.
    Build({{"Sound", 0}, {"Music", 1}});
    ui->ShowSetting();
    EXPECT_EQ(ui->imgBtnSound->sprite, ui->btnOff);
    EXPECT_EQ(ui->imgSound->sprite, ui->soundOff);
    EXPECT_EQ(ui->imgBtnMusic->sprite, ui->btnOn);
    EXPECT_EQ(ui->imgMusic->sprite, ui->musicOn);
}

TEST_F(ScreensTest, SoundSwitchClicksAtTheOldLoudness) {
    Build();
    ui->ShowSetting();
    Seconds(0.6);
    // Reads the newest sound source afresh at each call, so after a click it gives the volume that
    // click was played at.
    auto lastVolume = [&] { return sound->sources.back()->volume; };
    ASSERT_TRUE(Click("BtnSoundClick"));
    EXPECT_EQ(Prefs::GetInt("Sound"), 0);
    EXPECT_EQ(ui->imgBtnSound->sprite, ui->btnOff);
    EXPECT_EQ(ui->imgSound->sprite, ui->soundOff);
    // The click is played before the new setting takes hold: switching off is heard at 1, and
    // switching on still plays at 0.
    EXPECT_EQ(lastVolume(), 1) << "switching off is heard";
    ASSERT_TRUE(Click("BtnSoundClick"));
    EXPECT_EQ(Prefs::GetInt("Sound"), 1);
    EXPECT_EQ(ui->imgBtnSound->sprite, ui->btnOn);
    EXPECT_EQ(lastVolume(), 0) << "switching on is silent";
}

TEST_F(ScreensTest, MusicSwitchSilencesAndRestoresTheTrack) {
    Build();
    ui->ShowSetting();
    Seconds(0.6);
    ASSERT_TRUE(Click("BtnMusicClick"));
    EXPECT_EQ(Prefs::GetInt("Music"), 0);
    EXPECT_EQ(ui->imgMusic->sprite, ui->musicOff);
    // The track is silenced through its volume, which must come back to 1 when the switch is
    // turned on again.
    EXPECT_EQ(sound->backgound->volume, 0);
    ASSERT_TRUE(Click("BtnMusicClick"));
    EXPECT_EQ(Prefs::GetInt("Music"), 1);
    EXPECT_EQ(ui->imgBtnMusic->sprite, ui->btnOn);
    EXPECT_EQ(sound->backgound->volume, 1);
}

// Each switch slides its knob across the track when it changes, and the knob rests on the side of the
// setting: right for on, left for off.
TEST_F(ScreensTest, TheSwitchKnobsSlideAcrossWhenTheyChange) {
    Build();
    ui->ShowSetting();
    Seconds(0.6);
    for (const char* name : {"BtnSoundClick", "BtnMusicClick"}) {
        SCOPED_TRACE(name);
        // The knob is chosen by the button's name, so a third switch added to the list would need
        // its own branch here.
        GameObject* knob = std::string(name) == "BtnSoundClick" ? ui->knobSound.Get() : ui->knobMusic.Get();
        ASSERT_TRUE(knob);
        EXPECT_FLOAT_EQ(knob->transform.localPosition.x, ui->knobOnX) << "on";
        ASSERT_TRUE(Click(name));
        // Short enough to catch the knob between its two ends, which mirror each other around x 0.
        // The further 0.3 seconds let the slide finish.
        Seconds(0.05);
        float between = knob->transform.localPosition.x;
        EXPECT_LT(between, ui->knobOnX);
        EXPECT_GT(between, -ui->knobOnX) << "on its way, not jumped";
        Seconds(0.3);
        EXPECT_FLOAT_EQ(knob->transform.localPosition.x, -ui->knobOnX) << "off";
        ASSERT_TRUE(Click(name));
        Seconds(0.3);
        EXPECT_FLOAT_EQ(knob->transform.localPosition.x, ui->knobOnX);
    }
    ui->CloseSetting();
    Seconds(0.6);
    // Changed in the store while the panel is closed, so only reopening can pick it up. The knob
    // is checked without any wait: it must already stand on the off side, not slide there.
    Prefs::SetInt("Sound", 0);
    ui->ShowSetting();
    EXPECT_FLOAT_EQ(ui->knobSound->transform.localPosition.x, -ui->knobOnX) << "opened on the stored setting";
}

// Into a level and back to the menu, the new view comes up out of black in a third of a second.
TEST_F(ScreensTest, PlayAndMainFadeInFromBlack) {
    Build();
    Image* fade = ui->imgFade.Get();
    ASSERT_TRUE(fade);
    // At rest the black image is switched off altogether, not just transparent.
    EXPECT_FALSE(fade->gameObject->activeSelf());
    // The order matters: the first button enters a level, and the second leads from there back to
    // the menu. Each round must end with the fade inactive so that the next can see it come on.
    for (const char* button : {"BtnStart", "BtnMainClick"}) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(Click(button));
        EXPECT_TRUE(fade->gameObject->activeSelf());
        EXPECT_GT(fade->color.a, 0.8f);
        // Even while nearly black, the image must let touches through to the buttons beneath it.
        EXPECT_FALSE(fade->raycastTarget);
        // Longer than the fade itself, so the image has had time to switch itself off.
        Seconds(0.5);
        EXPECT_FALSE(fade->gameObject->activeSelf());
    }
}

}  // namespace
}  // namespace zx::test
