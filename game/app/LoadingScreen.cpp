/*
 * Builds a small interface tree in the constructor and keeps Refs to the two parts that change,
 * the bar's fill and the caption. SetProgress and fraction test those Refs, so once the scene has
 * taken the tree away they do nothing or give 0.
 */
#include "game/app/LoadingScreen.h"

#include <filesystem>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace {

// A child rectangle centred in its parent, size in canvas units.
GameObject& Child(GameObject& parent, const std::string& name, Vector2 size, Vector2 position) {
  GameObject& child = GameObject::Create(name);
  RectTransform& rect = RectTransform::Of(child);
  rect.SetParent(&parent.transform(), false);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return child;
}

constexpr Vector2 kBarSize{720, 36};

}  // namespace

LoadingScreen::LoadingScreen() {
  GameObject& root = GameObject::Create("LoadingScreen");
  RectTransform::Of(root);
  root.AddComponent<Canvas>();
  GameObject& back = Child(root, "Background", {1080, 1920}, {0, 0});
  back.AddComponent<Image>().color = Color{0.08f, 0.1f, 0.14f, 1};
  GameObject& bar = Child(root, "Bar", kBarSize, {0, -120});
  bar.AddComponent<Image>().color = Color{0.25f, 0.27f, 0.32f, 1};
  Image& fill = Child(bar, "Fill", kBarSize, {0, 0}).AddComponent<Image>();
  fill.color = Color{0.98f, 0.78f, 0.2f, 1};
  // The fill keeps the bar's full size and shows only its fillAmount share: at 0.25 that is 180 of
  // the 720 units.
  fill.type = Image::Type::Filled;
  fill.fillMethod = Image::FillMethod::Horizontal;
  fill.fillAmount = 0;
  fill_ = fill;
  Text& caption = Child(root, "Caption", {900, 80}, {0, -40}).AddComponent<Text>();
  caption.text = "Loading";
  caption.fontSize = 40;
  caption.alignment = TextAnchor::MiddleCenter;
  caption_ = caption;
}

void LoadingScreen::SetProgress(float fraction, const std::string& file) {
  if (Image* fill = fill_.Get()) fill->fillAmount = fraction;
  // Only the last part of the path is shown: "UI/Sprites/Coin.png" reads "Loading Coin.png".
  if (Text* caption = caption_.Get())
    caption->text = "Loading " + std::filesystem::path(file).filename().string();
}

float LoadingScreen::fraction() const { return fill_ ? fill_->fillAmount : 0.0f; }
