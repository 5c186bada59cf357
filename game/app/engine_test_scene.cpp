// The engine test scene; its lines name each language in its own script.
#include "game/app/engine_test_scene.h"

#include "engine/graphics/scene_graphics.h"

namespace lw {
namespace {

// Builds a small scene that exercises the camera, fog, meshes, a moving behaviour and text in many
// languages. Registration only stores a function; the objects are made when the scene's single
// step runs Build. From then on Spin alone changes anything here, driven by the world's clock.
class Spin : public Behaviour {
public:
    // Both values come from the clock's time rather than from adding up steps, so the motion
    // doesn't drift with the frame rate. At t = 1 the turn is 90 degrees and x is about 1.68.
    void Update() override {
        const float t = static_cast<float>(GetWorld().GetClock().Time());
        Object().SetLocalEulerAngles({20.0f, t * 90.0f, 0.0f});
        Object().SetLocalPosition({std::sin(t) * 2.0f, 1.5f, 8.0f});
    }
};

// The code names the widget and also picks the font, so it must be one the font lookup knows.
struct Line {
    const char* code;
    const char* text;
};

const Line kLines[] = {
    {"EN", "English: Tap to play"},
    {"RU", "Русский: Нажмите, чтобы играть"},
    {"FR", "Français : Touchez pour jouer"},
    {"DE", "Deutsch: Tippen zum Spielen"},
    {"ES", "Español: Toca para jugar"},
    {"PT", "Português: Toque para jogar"},
    {"SA", "العربية: انقر للعب"},
    {"JP", "日本語：タップしてプレイ"},
    {"KR", "한국어: 탭하여 플레이"},
    {"CN", "中文：点击开始游戏"},
    {"VN", "Tiếng Việt: Chạm để chơi"},
};

void Build(Runtime& runtime) {
    World& world = runtime.GetWorld();
    GameObject& camera = world.Create("MainCamera");
    camera.tag = "MainCamera";
    camera.SetLocalPosition({0.0f, 4.0f, -6.0f});
    camera.SetLocalEulerAngles({15.0f, 0.0f, 0.0f});
    camera.AddBehaviour<CameraView>();

    auto& lighting = world.Create("Lighting").AddBehaviour<SceneLighting>();
    lighting.fog.enabled = true;
    lighting.fog.colour = {0.55f, 0.75f, 0.95f};
    lighting.fog.start = 10.0f;
    lighting.fog.end = 70.0f;

    Material ground;
    ground.baseColour = {0.35f, 0.33f, 0.3f, 1.0f};
    world.Create("Ground").AddBehaviour<MeshRenderer>(std::make_shared<MeshData>(MakePlane({30.0f, 200.0f})), ground);

    // The street is one merged mesh: one draw call for all its boxes.
    auto street = std::make_shared<MeshData>();
    for (int i = 0; i < 20; ++i)
        for (int side = -1; side <= 1; side += 2) {
            // Heights run 2, 4, 6, 3, 5 and then repeat. Half the height in the translation stands
            // a box centred on its origin on y = 0.
            const float h = 2.0f + float((i * 7) % 5);
            const Mat4 at = glm::translate(Mat4(1.0f), Vec3(side * 7.0f, h * 0.5f, 10.0f + i * 8.0f));
            // The tint goes into the merged mesh, so both sides can share one plain material.
            const Vec4 tint = side < 0 ? Vec4(0.9f, 0.5f, 0.3f, 1.0f) : Vec4(0.4f, 0.6f, 0.9f, 1.0f);
            AppendMesh(*street, MakeBox({4.0f, h, 5.0f}), at, tint);
        }
    world.Create("Street").AddBehaviour<MeshRenderer>(street, Material{});

    Material gold;
    gold.baseColour = {1.0f, 0.8f, 0.2f, 1.0f};
    GameObject& spinner = world.Create("Spinner");
    spinner.AddBehaviour<MeshRenderer>(std::make_shared<MeshData>(MakeBox({1.5f, 1.5f, 1.5f})), gold);
    spinner.AddBehaviour<Spin>();

    ui::Widget& root = runtime.Ui().Root();
    // Each line is 34 high and steps down 36, leaving a gap of 2; the eleven lines run from -40 to
    // -400.
    float y = -40.0f;
    for (const Line& line : kLines) {
        auto& text = root.Add<ui::Text>(std::string("Line") + line.code);
        text.anchorMin = text.anchorMax = {0.5f, 1.0f};
        text.size = {460.0f, 34.0f};
        text.position = {0.0f, y};
        text.content = line.text;
        text.style.fontId = runtime.Fonts().LanguageFont(line.code, FontRole::A);
        text.style.fontSize = 24.0f;
        text.style.color = {1.0f, 1.0f, 1.0f, 1.0f};
        y -= 36.0f;
    }
}

}  // namespace

// The stored lambdas hold the runtime by reference, so it must still exist whenever the scene is
// loaded.
void RegisterEngineTestScene(Runtime& runtime) {
    runtime.GetWorld().RegisterScene("engine-test", [&runtime] { return SceneSteps{[&runtime] { Build(runtime); }}; });
}

}  // namespace lw
