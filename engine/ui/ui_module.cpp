/*
 * Turns input into presses and clicks, and the laid-out surfaces into a list of quads. Each poll
 * first makes sure the drawing pass is attached, then handles the pointer, then the focus keys.
 * PointerDown keeps the button it pressed in _pressed, and PointerUp clicks it only if the release
 * finds the same one. Hit tests and BuildDrawList each lay the interface out again through Layout,
 * which refills one shared object, so a reference from an earlier call shows the newer result.
 */
#include "engine/ui/ui_module.hpp"

#include "engine/core/content.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input_module.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/ui_pass.hpp"

namespace engine {

UiModule::UiModule() { AttachToRenderer(); }

// Modules go when the engine goes, the renderer possibly first, so the pass is not removed from
// it here; no frame is drawn after this.
UiModule::~UiModule() = default;

UiModule& UiModule::Get() { return *Engine::Instance()->GetOrAddModule<UiModule>(); }

int UiModule::AddClickObserver(ClickObserver observer) {
  _clickObservers.emplace_back(_nextClickObserver, std::move(observer));
  // Ids count up and are not handed out again after a removal, so an old id cannot remove a later
  // observer.
  return _nextClickObserver++;
}

void UiModule::RemoveClickObserver(int id) {
  std::erase_if(_clickObservers, [id](const auto& entry) { return entry.first == id; });
}

void UiModule::NotifyClick(Button& button) {
  // An observer may come or go meanwhile; this click reaches those present when it began.
  const auto observers = _clickObservers;
  for (const auto& [id, observer] : observers) observer(button);
}

Vec2 UiModule::ScreenSize() const {
  return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

void UiModule::AttachToRenderer() {
  if (_pass) return;
  Engine* e = Engine::Instance();
  Renderer* r = e ? e->GetModule<Renderer>() : nullptr;
  // Not an error: without a window there is nothing to draw on, and the next poll tries again.
  if (!r || !r->HasWindow()) return;
  _pass = std::make_unique<UiPass>(*this);
  // The renderer is handed a plain pointer; _pass keeps the ownership.
  r->AddScreenPass(_pass.get(), UiPass::kDrawOrder);
}

void UiModule::OnPollEvents() {
  AttachToRenderer();  // the renderer may have joined after the canvas
  ReadPointerFromInput();
  if (const InputModule* in = Engine::Instance()->GetModule<InputModule>()) _focus.HandleKeys(*this, *in);
}

void UiModule::ReadPointerFromInput() {
  const InputModule* in = Engine::Instance()->GetModule<InputModule>();
  if (!in) return;
  const Vec2 p = in->MousePosition();
  const bool down = in->GetMouseButtonDown(0), up = in->GetMouseButtonUp(0);
  // Down goes before up, so a press and release that arrive in the same frame still make a click.
  if (down) PointerDown(p);
  if (up) PointerUp(p);
  if (!down && !up && (in->GetMouseButton(0) || in->MouseDelta() != Vec2{})) PointerMove(p);
}

const UiLayout& UiModule::Layout() {
  _layout.Build(ScreenSize());
  return _layout;
}

Graphic* UiModule::HitTest(Vec2 p) { return Layout().HitTest(p); }

bool UiModule::IsOverUi(Vec2 p) { return HitTest(p) != nullptr; }

bool UiModule::IsPointerOverUi() { return _pointer && IsOverUi(*_pointer); }

Button* UiModule::ButtonAt(Vec2 p) { return Layout().ButtonAt(p); }

bool UiModule::PointerDown(Vec2 p) {
  _pointer = p;
  _focus.Hide();
  // A second press without a release between them lets go of the first button without clicking it.
  if (Button* old = _pressed.Get()) old->SetPressed(false);
  _pressed.Reset();
  Graphic* hit = HitTest(p);
  Button* b = hit ? hit->GetComponentInParent<Button>() : nullptr;
  if (b && b->IsInteractable() && b->IsActiveAndEnabled()) {
    b->SetPressed(true);
    _pressed = b;
  }
  // True for a hit on a plain graphic or a disabled button as well, though nothing is pressed
  // then.
  return hit != nullptr;
}

void UiModule::PointerMove(Vec2 p) { _pointer = p; }

void UiModule::PointerUp(Vec2 p) {
  _pointer = p;
  Button* pressed = _pressed.Get();
  // Cleared before Click runs, so code called by the click finds no button held.
  _pressed.Reset();
  if (!pressed) return;
  pressed->SetPressed(false);
  if (ButtonAt(p) == pressed) pressed->Click();
}

const UiDrawList& UiModule::BuildDrawList() {
  _drawList.quads.clear();
  DrawListBuilder builder(_drawList, *this);
  const Graphic* ringAround = _focus.RingGraphic();
  for (const UiSurface& s : Layout().Surfaces())
    for (const UiElement& e : s.elements) {
      // Marks where this graphic's quads begin, so DrawRing can tell them from those of earlier
      // graphics.
      const size_t first = _drawList.quads.size();
      e.graphic->AppendDraw(builder, e.placement);
      if (e.graphic == ringAround) _focus.DrawRing(_drawList, first, *e.graphic);
    }
  return _drawList;
}

Font* UiModule::GetFont(const std::string& path) {
  auto it = _fonts.find(path);
  if (it != _fonts.end()) return it->second.get();
  std::string error;
  auto font = Font::Load(Engine::Instance()->Content().PathOf(path), error);
  if (!font) Log::Error("Text: " + error);
  // A failed load is stored as null too, so the file is not tried again and the error appears once
  // per path.
  return _fonts.emplace(path, std::move(font)).first->second.get();
}

}  // namespace engine
