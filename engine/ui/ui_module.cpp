#include "engine/ui/ui_module.hpp"

#include "engine/core/content.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

UiModule::UiModule() {
  _textures.SetReleaseListener([this](TextureId id) {
    if (_backend) _backend->OnTextureReleased(id);
  });
}

UiModule::~UiModule() {
  // Fonts release their atlases into the table; the backend goes after them.
  _fonts.clear();
  _textures.SetReleaseListener(nullptr);
}

UiModule& UiModule::Get() { return *Engine::Instance()->GetOrAddModule<UiModule>(); }

const UiLayout& UiModule::Layout() {
  _layout.Build(_screenSize);
  return _layout;
}

Graphic* UiModule::HitTest(Vec2 p) { return Layout().HitTest(p); }

bool UiModule::IsOverUi(Vec2 p) { return HitTest(p) != nullptr; }

bool UiModule::IsPointerOverUi() { return _pointer && IsOverUi(*_pointer); }

Button* UiModule::ButtonAt(Vec2 p) {
  Graphic* hit = HitTest(p);
  return hit ? hit->GetComponentInParent<Button>() : nullptr;
}

bool UiModule::PointerDown(Vec2 p) {
  _pointer = p;
  if (Button* old = _pressed.Get()) old->SetPressed(false);
  _pressed.Reset();
  Graphic* hit = HitTest(p);
  Button* b = hit ? hit->GetComponentInParent<Button>() : nullptr;
  if (b && b->IsInteractable() && b->IsActiveAndEnabled()) {
    b->SetPressed(true);
    _pressed = b;
  }
  return hit != nullptr;
}

void UiModule::PointerMove(Vec2 p) { _pointer = p; }

void UiModule::PointerUp(Vec2 p) {
  _pointer = p;
  Button* pressed = _pressed.Get();
  _pressed.Reset();
  if (!pressed) return;
  pressed->SetPressed(false);
  if (ButtonAt(p) == pressed) pressed->Click();
}

const UiDrawList& UiModule::BuildDrawList() {
  _drawList.quads.clear();
  DrawListBuilder builder(_drawList, *this);
  for (const UiSurface& s : Layout().Surfaces())
    for (const UiElement& e : s.elements) e.graphic->AppendDraw(builder, e.placement);
  return _drawList;
}

void UiModule::SetBackend(std::unique_ptr<UiBackend> backend) { _backend = std::move(backend); }

void UiModule::OnRender() {
  if (_backend) _backend->Draw(BuildDrawList(), _textures);
}

TextureId UiModule::CaptureScreen() {
  if (_backend) return _backend->CaptureScreen(_textures);
  return _textures.Create(static_cast<int>(_screenSize.x), static_cast<int>(_screenSize.y), TextureFormat::Rgba8,
                          false);
}

Font* UiModule::GetFont(const std::string& path) {
  auto it = _fonts.find(path);
  if (it != _fonts.end()) return it->second.get();
  std::string error;
  std::string full = Engine::Instance()->Content().PathOf(path);
  auto font = Font::Load(full, _textures, error);
  if (!font) Log::Error("Text: " + error);
  return _fonts.emplace(path, std::move(font)).first->second.get();
}

}  // namespace engine
