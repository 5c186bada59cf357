// The result page: the run's result or the player's best, the double-coins
// offer, the score post and the country, world and multiplayer leaderboards.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/behaviour.h"
#include "game/core/scene_ports.h"
#include "game/online/score_board.h"
#include "game/online/score_client.h"
#include "game/platform/platform_services.h"

namespace lw {

class Input;

class PageAchievement : public Behaviour {
public:
    // The rewarded video of the double-coins offer comes from `platform`.
    explicit PageAchievement(PlatformServices& platform) : platform_(platform) {}

    const Input* input = nullptr;  // where the back key is read; none: no back key
    std::string stylesFile;        // the tabs' styles; none: the tabs keep their look

    // Scene references (the page's widgets, as objects).
    ObjectRef textKey, textCoin, textHighScore, textHighCoin, fbScore;
    ObjectRef doubleCoin;
    Vec4 colorBlinkCoinA{1.0f, 1.0f, 1.0f, 1.0f}, colorBlinkCoinB{0.0f, 1.0f, 0.0f, 1.0f};
    Vec4 colorBlinkTextA{0.0f, 0.0f, 0.0f, 1.0f}, colorBlinkTextB{1.0f, 1.0f, 1.0f, 1.0f};
    ObjectRef parentListFriend, panelLoadingA, panelFBLogin;
    Leaderboard country, world, multiplayer;
    ObjectRef textPlay, textScore, textDoubleCoin, textNoName, textTopFriend, textTopCountry, textTopWorld,
        textTopMultiplayer, textLoginFB, textNoteBonus;
    ObjectRef textLoadingA, textLoadingB, textLoadingC, textLoadingD;
    bool statusPost = false;
    // The character on show: where it stands in the camera's view (right, up,
    // ahead: the camera stays where the run left it), its scale, the copy.
    Vec3 pointShowHero{-1.56f, 0.95f, 7.0f};
    float scaleShowHero = 1.0f;
    ObjectRef mainCharacter;
    // The tab buttons, in the order of the friend, country, world and
    // multiplayer lists; the chosen one wears the "tabSelected" style.
    static constexpr std::array<std::string_view, 4> kTabButtons{"ButtonTopFriend", "ButtonTopCountry",
                                                                 "ButtonTopWorld", "ButtonTopMultiplayer"};
    std::string selectedTab;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    void CallStart();
    void ChangeAllLanguage();
    void ButtonPlayClick();
    void ButtonGoHomeClick();
    void ButtonShopClick();
    void ButtonTopFacebookClick();
    void ButtonTopCountryClick();
    void ButtonTopWorldClick();
    void ButtonTopMultiplayerClick();
    void ButtonLoginFacebook();
    // The offer's button: asks for the rewarded video, which pays through CallReward.
    void DoubleCoins();
    // Pays the run's coins once more, at most once per run, and saves them at once.
    void CallReward(bool obj);
    void BlinkDoubleCoin();
    void PostScoreWorld();

    bool OfferOpen() const { return offerOpen_; }
    // How the character on show stands, when there is one.
    std::optional<CharacterPose> HeroPose() const;

private:
    PlatformServices& platform_;
    bool Shown() const;
    void Tabs(bool friendTab, bool countryTab, std::optional<bool> worldTab, std::optional<bool> multiplayerTab);
    void SelectTab(std::string_view button);
    void Fetch(ScoreList list, Leaderboard& board, bool loadingWhenEmpty);
    void SetDoubleCoinColours(const Vec4& button, const Vec4& text);
    void ShowCharacter(bool finishedRun);

    bool offerOpen_ = false;  // a finished run's coins may still be doubled
    CharacterPose heroPose_ = CharacterPose::idle;
};

}  // namespace lw
