// The level-select and settings panels: fade and slide in and out, and the sound and music switches.
#include "tests/ui/ScreensFixture.h"

namespace zx::test {
namespace {

TEST_F(ScreensTest, APanelFadesAndSlidesInThenOutAndHidesWhenTheFadeEnds) {
    Build();
    ASSERT_TRUE(Click("ShowSetting"));
    EXPECT_TRUE(Shown(ui->panelSetting));
    EXPECT_LT(ui->contentSetting->transform.localPosition.y, -1000);
    EXPECT_LT(ui->bgSetting->color.a, 0.2f);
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
    auto lastVolume = [&] { return sound->sources.back()->volume; };
    ASSERT_TRUE(Click("BtnSoundClick"));
    EXPECT_EQ(Prefs::GetInt("Sound"), 0);
    EXPECT_EQ(ui->imgBtnSound->sprite, ui->btnOff);
    EXPECT_EQ(ui->imgSound->sprite, ui->soundOff);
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
    EXPECT_EQ(sound->backgound->volume, 0);
    ASSERT_TRUE(Click("BtnMusicClick"));
    EXPECT_EQ(Prefs::GetInt("Music"), 1);
    EXPECT_EQ(ui->imgBtnMusic->sprite, ui->btnOn);
    EXPECT_EQ(sound->backgound->volume, 1);
}

// Each switch pops when it changes and settles back to its size.
TEST_F(ScreensTest, TheSwitchesPopWhenTheyChange) {
    Build();
    ui->ShowSetting();
    Seconds(0.6);
    for (const char* name : {"BtnSoundClick", "BtnMusicClick"}) {
        SCOPED_TRACE(name);
        Image* image = std::string(name) == "BtnSoundClick" ? ui->imgBtnSound.Get() : ui->imgBtnMusic.Get();
        ASSERT_TRUE(Click(name));
        Seconds(0.05);
        EXPECT_GT(image->gameObject->transform.localScale.x, 1.05f);
        Seconds(0.3);
        EXPECT_FLOAT_EQ(image->gameObject->transform.localScale.x, 1);
    }
}

// Into a level and back to the menu, the new view comes up out of black in a third of a second.
TEST_F(ScreensTest, PlayAndMainFadeInFromBlack) {
    Build();
    Image* fade = ui->imgFade.Get();
    ASSERT_TRUE(fade);
    EXPECT_FALSE(fade->gameObject->activeSelf());
    for (const char* button : {"BtnStart", "BtnMainClick"}) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(Click(button));
        EXPECT_TRUE(fade->gameObject->activeSelf());
        EXPECT_GT(fade->color.a, 0.8f);
        EXPECT_FALSE(fade->raycastTarget);
        Seconds(0.5);
        EXPECT_FALSE(fade->gameObject->activeSelf());
    }
}

}  // namespace
}  // namespace zx::test
