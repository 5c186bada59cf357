// The character page: two tabs (characters, hoverboards), each with a strip
// of small models built one per physics step, a large display model of the
// item under view with its description and sale badge, and one button that
// buys or chooses it. Also the strip entry (ChangeImageClick) and the
// turning of a highlighted board (RotateZModels).
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "game/progression/hero_choice.h"
#include "game/runner/character_catalogue.h"

namespace lw {

class Input;

class RotateZModels : public Behaviour {
public:
    float speedRotate = 100.0f;  // degrees per second
    bool startStatus = true;
    Vec3 originAngle{0.0f};

    void FixedUpdate() override;
    void StartRotate() { startStatus = true; }
    void StopRotate();
};

// A strip entry: its code, its looks when highlighted or not, and the
// small model it carries, kept over the entry's place on screen.
class ChangeImageClick : public Behaviour {
public:
    std::string codeObject;
    Vec4 colorFontButton{0.95f, 0.65f, 0.09f, 0.4f};
    Vec4 colorOriginButton{1.0f, 1.0f, 1.0f, 0.1f};
    ObjectRef model;
    float modelDepth = 7.0f;  // how far before the camera the small model stands
    float modelLift = 0.12f;  // the model's origin, as a fraction of the entry's height

    void LateUpdate() override;
    void OpenImageFront();
    void CloseImageFront();
};

class PageConstructHero : public Behaviour {
public:
    const Input* input = nullptr;
    std::string stylesFile;
    Catalogue catalogue;  // the templates, in strip order

    ObjectRef textKey, textCoin, textHighScore;
    ObjectRef panelBuyHero, panelBuySkis, tabHero, tabSkis;
    ObjectRef textValueHero, textValueSkis, textNoteHero, textNoteSkis;
    ObjectRef contentHero, contentSkis;  // the strips (scroll lists)
    ObjectRef iconHeroSale, iconSkisSale;
    ObjectRef textCharactersA, textHoverboardA, textPlay, textHome, textRank, textBest;
    std::string itemLayout;  // the entry template
    Vec4 colorError{1.0f, 0.0f, 0.0f, 1.0f};
    float showDepth = 9.0f;     // the display model before the camera
    float showDrop = 1.3f;      // and below its axis
    float scaleShow = 1.35f;
    float scaleShowThumHero = 0.36f, scaleShowThumSkis = 0.4f;
    float entryWidth = 96.0f;   // a strip entry's width with its gap

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

    void CallStart();
    void ChangeAllLanguage();
    void ButtonBuyHeroClick(bool playAudio);
    void ButtonBuySkisClick(bool playAudio);
    void LoadHeroChoose();
    void LoadSkisChoose();
    void LoadListHero();
    void LoadListSkis();
    void ButtonHeroClick(const std::string& code);
    void ButtonSkisClick(const std::string& code);
    void ResetButtonListHero(const std::string& codeActive);
    void ResetButtonListSkis(const std::string& codeActive);
    void ButtonCoinHeroClick();
    void ButtonCoinSkisClick();
    void ShowMessageErrorHero(const std::string& textError);
    void ShowMessageErrorSkis(const std::string& textError);
    void ResetValueOriginHero();
    void ResetValueOriginSkis();
    void ButtonPlayClick();
    void ButtonGoHomeClick();
    void ButtonRankClick();

    const std::string& CodeHeroChoose() const { return codeHeroChoose_; }
    const std::string& CodeSkisChoose() const { return codeSkisChoose_; }
    GameObject* DisplayModel() const { return heroChooseShow_.Get(); }
    bool StripBuilding(bool heroes) const { return (heroes ? buildHero_ : buildSkis_).Running(); }

private:
    struct Tab;
    void BuildEntry(bool heroes, int index);
    void FinishStrip(bool heroes);
    void ResetButtonList(const ObjectRef& content, const std::string& codeActive);
    void ShowLabel(bool heroes);
    void Choose(bool heroes);
    void SelectTab(bool heroes);
    GameObject* MakeModel(const CatalogueItem& item, bool hero);
    Vec3 ShowPoint() const;

    std::string codeHeroChoose_ = "006", codeSkisChoose_ = "001";
    int indexChooseHero_ = 0, indexChooseSkis_ = 0;
    StripBuild buildHero_, buildSkis_;
    bool showErrorHero_ = false, showErrorSkis_ = false;
    std::string valueOriginButBuyHero_ = "10000", valueOriginButBuySkis_ = "10000";
    Vec4 colorOriginButBuyHero_{1.0f}, colorOriginButBuySkis_{1.0f};
    ObjectRef heroChooseShow_;
};

}  // namespace lw
