// A free-reward package's button: filled from its package entry (title,
// description, the amount, "免费获取" as the price, the pictures), and a click
// asks for the package's rewarded video. It works on any button that carries
// the text and picture children it names.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"

namespace lw {

// One package entry of the scene's content.
struct RewardPackage {
    std::string name;
    std::string productId;  // contains "coin" or "key"
    int titleIndex = 0;     // into the nested key shopPackage
    int kind = 0;           // 0 coins, 1 keys
    int count = 0;
    std::string picture;
    std::string saleBadge;  // "" without one
};

// Reads {"packages": [{"name", "productId", "title", "kind", "count",
// "picture", "sale"}]}; throws ContentError naming the file and the field.
std::vector<RewardPackage> LoadRewardPackages(const std::filesystem::path& file);

class ProductButton : public Behaviour {
public:
    // The entry shown when the button becomes active; may be empty.
    std::string Name;
    std::string productID;
    ObjectRef title, description, price, modification, textButton;  // texts, each optional
    ObjectRef image, iconSale;                                        // pictures
    // The entries `Name` is looked up in.
    std::vector<RewardPackage> packages;

    void Awake() override;  // a click on the object's own button calls OnClick
    void OnEnable() override;
    void UpdateData(const RewardPackage& entry);
    void OnClick();
};

}  // namespace lw
