// The screens of the game and every button on them: main menu, gameplay, win, lose, level select, settings;
// what a win pays, how the counters move on a win, replay or skip, and the flying-coin reward.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/Event.h"
#include "core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace zx {

class GameManager;
class Image;
class SkeletonAnimation;
class Text;

class UIController : public Behaviour {
  public:
    static UIController* Ins;

    Ref<GameObject> panelMain;
    Ref<SkeletonAnimation> logo;
    Ref<SkeletonAnimation> hero;
    Ref<Text> txtCoinMain;  // also the running count of the flying coins
    Ref<Text> txtLevelMain;
    // Shown on the main menu while the preference store cannot be written.
    Ref<Text> txtSaveNote;
    Ref<GameObject> panelGamePlay;
    Ref<GameObject> panelWin;
    Ref<SkeletonAnimation> logoWin;
    Ref<Text> txtCoinWin;        // where the flying coins land
    Ref<Text> txtCoinRewardWin;  // where the flying coins start
    Ref<Image> bgWin;
    Ref<GameObject> contentWin;
    int rwdCoin = 0;  // what the last win paid: 30 or 2
    Ref<GameObject> panelLose;
    Ref<SkeletonAnimation> logoLose;
    Ref<Text> txtCoinLose;
    Ref<Image> bgLose;
    Ref<Image> imgFade;       // over every screen: the short fade between the menu and a level
    Ref<GameObject> btnSkip;  // moves aside while a board's fight has the board slid under it
    Ref<GameObject> contentLose;
    Ref<Text> txtGamePlay;
    std::vector<Ref<Image>> lstProgressGp;
    std::string stepGpOn;
    std::string stepGpOff;
    Ref<Image> imgProgressGp;
    Ref<GameObject> btnHint;
    Ref<GameObject> panelSelectLevel;
    Ref<GameObject> contentSelectLevel;
    Ref<Image> bgSelectLevel;
    Ref<GameObject> panelSetting;
    Ref<GameObject> contentSetting;
    Ref<Image> bgSetting;
    Ref<Image> imgBtnSound;  // a switch's track: its colour and mark say on or off
    Ref<Image> imgBtnMusic;
    Ref<GameObject> knobSound;  // the knob that slides along the track, right for on
    Ref<GameObject> knobMusic;
    float knobOnX = 66;  // the knob's x on its track when on; off is the mirror
    std::string btnOn;
    std::string btnOff;
    Ref<Image> imgSound;
    Ref<Image> imgMusic;
    std::string soundOn;
    std::string soundOff;
    std::string musicOn;
    std::string musicOff;
    // The win screen's X2 button: offered once per win, hidden after it has paid.
    Ref<GameObject> btnX2;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Called by the level modes and by GameManager.
    void ShowWin();
    void ShowLose();
    void ShowLevel(int level);
    void ShowProgressGp(int level);
    void ShowMainMenu();

    // Leaves the main menu for the gameplay screen of `level`; Play and the level selector start here.
    void StartLevel(int level);

    // Button handlers.
    void BtnStart();
    void BtnMainClick();
    void BtnReplayGameClick();
    void BtnNoAdsClick();
    void BtnHintClick();
    void BtnSkipClick();
    void BtnX2Win();
    void BtnNextWin();
    void BtnReplayWin();
    void BtnMainWin();
    void BtnSkipLose();
    void BtnReplayLose();
    void BtnMainLose();
    void ShowSelectLevel();
    void CloseSelectLevel();
    void ShowSetting();
    void CloseSetting();
    void BtnSoundClick();
    void BtnMusicClick();
    // The settings panel's store row: the rating page, the maker's other games, sharing the game's link.
    void BtnRateClick();
    void BtnMoreGameClick();
    void BtnShareClick();

    // Coins.
    void SetCoin(int num);
    void SetCoinPref(int num);
    // The three balance labels show the stored balance less the coins still in flight.
    void SetTxtCoin();
    Co RewardCoinAll(Ref<GameObject> root, Ref<GameObject> target, int coinCount, int coinvalue,
                     std::function<void()> callback);
    // Points are in this object's space (canvas units under the screens' canvas).
    Co FollowArcCoin(Ref<GameObject> mover, Vector2 start, Vector2 end, float radius, float duration,
                     int coinvalue, std::function<void()> callback);

    bool IsX2Offered() const { return x2Offered_; }
    // Value of the coins launched and not yet landed.
    int CoinsInFlight() const { return coinsInFlight_; }

  private:
    void FollowLevels();
    void LeaveLevels();
    void OnLevelWon(int level);
    void OnLevelLost(int level);
    void OnLevelLoaded(int level, bool board);
    void OnWinFaded();
    void PayX2();
    void ReplayWon();
    void OpenPanel(GameObject* panel, GameObject* content, Image* background);
    void ClosePanel(GameObject* panel, GameObject* content, Image* background);
    void ShowSwitches();
    void SlideKnob(const Ref<GameObject>& knob, bool on);
    void PlayClick();
    void FadeFromBlack();
    void FollowBoardFight();
    void LogLevelEvent(const std::string& prefix);
    Vector2 PointOf(const GameObject& object) const;

    bool x2Offered_ = false;
    bool skipAside_ = false;
    Vector3 skipRestAt_;
    Ref<GameManager> followed_;
    Event<int>::Id wonId_ = 0;
    Event<int>::Id lostId_ = 0;
    Event<int, bool>::Id loadedId_ = 0;
    int coinsInFlight_ = 0;
};

}  // namespace zx
