// Building a leaderboard's rows from layout templates, with the names and
// scores as plain text and the avatars filled in as they arrive.
#include "game/online/score_board.h"

#include <map>

#include "engine/content/json_reader.h"
#include "engine/scene_ui/scene_ui.h"
#include "game/core/modules.h"
#include "game/language/all_languages.h"
#include "game/online/display_text.h"
#include "game/online/score_client.h"

namespace lw {
namespace {

// Parsed once: a list of 30 rows should not read the row file 30 times.
const JsonDocument& Layout(const std::string& file) {
    // A std::map does not move its elements when it grows, so the references handed out stay valid
    // as more files are added. A file changed after its first load is not read again.
    static std::map<std::string, JsonDocument> cache;
    auto it = cache.find(file);
    if (it == cache.end()) it = cache.emplace(file, JsonDocument::Load(file)).first;
    return it->second;
}

// The layout joins the widget tree first and is then mirrored into objects below the parent. A
// parent without a widget has no place for it, and the caller gets nullptr.
GameObject* Instantiate(const std::string& file, GameObject& parent) {
    auto* uiParent = WidgetOf<ui::Widget>(&parent);
    if (!uiParent) return nullptr;
    ui::Widget& widget = uiParent->AddChild(ui::LoadLayout(Layout(file)));
    return &MirrorWidgets(parent.GetWorld(), widget, &parent);
}

void SetPlainText(GameObject* row, std::string_view child, const std::string& text) {
    if (auto* widget = ChildWidget<ui::Text>(row, child)) {
        widget->style.rich = false;  // names come from other players
        widget->style.fontId = AllLanguages::FontA(Modules::indexLanguage);
        widget->content = text;
    }
}

// The painter is looked up on the score client's own object; without a client or a painter the
// picture is dropped.
void ShowAvatar(const std::string& sprite, ObjectRef image, const Image& picture) {
    ScoreClient* client = ScoreClient::Instance();
    if (auto* painter = client ? client->Object().GetBehaviour<AvatarPainter>() : nullptr)
        painter->Show(sprite, image, picture);
}

}  // namespace

// Textures by sprite name, so a rebuilt list reuses and frees them.
void AvatarPainter::Show(const std::string& sprite, ObjectRef image, const Image& picture) {
    auto* widget = WidgetOf<ui::Image>(image);
    if (!renderer_ || !widget) return;
    // The old texture goes before the entry is overwritten, because its handle would be lost
    // afterwards.
    if (auto old = textures_.find(sprite); old != textures_.end()) renderer_->DestroyTexture(old->second);
    textures_[sprite] = renderer_->CreateTexture(picture);
    draw_.SetSprite(sprite, {textures_[sprite], {}});
    widget->sprite = sprite;
    // The casts keep the fraction: 60 by 80 gives 0.75, where integer division would give 0.
    widget->spriteAspect = float(picture.width) / float(picture.height);
    widget->preserveAspect = true;
}

void FetchAvatarInto(const std::string& url, ObjectRef image, const std::string& sprite) {
    ScoreClient* client = ScoreClient::Instance();
    if (!client) return;
    client->LoadAvatar(url, [image, sprite](Image picture) {
        // The widget may have gone while the picture was on its way, so the reference is tested
        // when the picture arrives, not when it is asked for.
        if (image) ShowAvatar(sprite, image, picture);
    });
}

void CheckLeaderboardTemplates(const Leaderboard& board) {
    // The loaded layouts are dropped; the call is made for its exception. The parsed files stay in
    // the cache for the rows built later.
    for (const std::string* file : {&board.listTemplate, &board.rowTemplate}) ui::LoadLayout(Layout(*file));
}

void ShowLoading(Leaderboard& board, bool shown) {
    if (GameObject* loading = board.loading.Get()) loading->SetActive(shown);
}

// Builds one row per entry and adds one name and one picture slot with it, so the three stay in
// step and a late picture finds its row's slot by index.
void ShowScoreList(Leaderboard& board, const std::vector<protocol::ScoreEntry>& rows, bool fetchAvatars) {
    GameObject* parent = board.parent.Get();
    if (!parent) return;
    board.pictures.clear();
    board.shownNames.clear();
    if (GameObject* old = board.built.Get()) parent->GetWorld().Destroy(old);
    GameObject* list = Instantiate(board.listTemplate, *parent);
    board.built = list ? list->Ref() : ObjectRef{};
    GameObject* content = list ? Modules::GetChildObject(list, "Content") : nullptr;
    if (!content) return;
    auto* scroll = WidgetOf<ui::ScrollList>(content);
    int lastIndex = -1;
    for (const protocol::ScoreEntry& entry : rows) {
        GameObject* row = Instantiate(board.rowTemplate, *content);
        if (!row) break;
        // The place comes from the entry's own index, not from the loop: index 3 sits at y = -180.
        if (auto* widget = WidgetOf<ui::Widget>(row)) widget->position.y = -kScoreRowHeight * float(entry.lineIndex);
        if (entry.lineIndex % 2 == 1)
            if (auto* background = WidgetOf<ui::Image>(row)) background->color = Modules::colorListLine;
        const std::string name = DisplayText(entry.name, kShownNameLength);
        SetPlainText(row, "Name", name);
        SetPlainText(row, "Score", DisplayText(entry.scoreText, kShownScoreLength));
        SetPlainText(row, "Index", std::to_string(entry.lineIndex + 1));
        board.shownNames.push_back(name);
        // Taken before the slot is added, so it is the new slot's index, which need not equal
        // lineIndex.
        const std::size_t slot = board.pictures.size();
        board.pictures.emplace_back();
        lastIndex = entry.lineIndex;
        GameObject* avatar = Modules::GetChildObject(row, "Avatar");
        ScoreClient* client = ScoreClient::Instance();
        // Only the fetch is skipped: the row keeps its texts, and its slot stays "".
        if (!fetchAvatars || !client || !avatar) continue;
        const ObjectRef target = avatar->Ref();
        const ObjectRef builtList = board.built;
        const std::string sprite = "avatar." + board.name + "." + std::to_string(entry.lineIndex);
        // A raw pointer, usable only while the object holding the board lives. The callback
        // therefore has to test keeper before it touches owner, and the order of its conditions
        // ensures that.
        Leaderboard* owner = &board;
        const ObjectRef keeper = board.keeper;
        client->LoadAvatar(entry.avatarUrl, [owner, keeper, builtList, target, slot, sprite](Image picture) {
            // A page gone, or a list rebuilt since, takes no late picture.
            if (!keeper || !target || owner->built != builtList || slot >= owner->pictures.size()) return;
            owner->pictures[slot] = sprite;
            ShowAvatar(sprite, target, picture);
        });
    }
    // Sized by the last row's index: index 29 gives 60 * 30 = 1800. With no rows lastIndex stays
    // -1 and the height is 0.
    if (scroll) scroll->contentSize = kScoreRowHeight * float(lastIndex + 1);
    if (auto* widget = WidgetOf<ui::Widget>(list)) widget->position = board.point;
    ShowLoading(board, false);
}

}  // namespace lw
