/*
 * Keeps one panel per class in a registry and the open ones on a stack, whose last entry is the
 * top panel. Opening and closing change the stack and the panel's object at once, while a routine
 * delivers hooks and callbacks a frame later, so the panel may be gone by then and is checked
 * again. Fades and the frozen capture work on images borrowed from the UiRoot; without that root
 * they fall back to calling the callback or doing nothing.
 */
#include "framework/ui/ui_system.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/reflect/type_builder.hpp"
#include "engine/render/screen_capture.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_module.hpp"

namespace Tessel {

namespace {
engine::Color WithAlpha(engine::Color c, float alpha) {
  c.a = alpha;
  return c;
}
}  // namespace

void UISystem::OnCreate() { _openPanels.clear(); }

// The key is the panel's dynamic type, so a subclass gets its own entry. try_emplace leaves an
// existing entry alone: a dead reference is then replaced, the same panel again is ignored, and a
// second live one is refused.
void UISystem::Register(UIPanel* panel) {
  if (!panel) return;
  auto [it, added] = _uiPanels.try_emplace(typeid(*panel), panel);
  if (added) return;
  if (!it->second) {
    it->second = panel;  // the earlier one is gone
    return;
  }
  if (it->second.Get() != panel)
    engine::Log::Error("UI: Panel of type " + FullTypeName(typeid(*panel)) + " is already registered");
}

void UISystem::Unregister(UIPanel* panel) {
  if (!panel) return;
  // Only the registered panel takes its class's entry away; a refused duplicate does not.
  auto it = _uiPanels.find(typeid(*panel));
  if (it != _uiPanels.end() && (!it->second || it->second.Get() == panel)) _uiPanels.erase(it);
}

void UISystem::Open(UIPanel* panel) {
  if (!panel) return;
  ++_panelsOpenedCount;
  _openPanels.push_back({panel, engine::Time::FrameCount()});
  panel->sceneObject().SetActive(true);
  // Comes after the push, since ShowBlur reads the sorting order of the top panel: with a panel
  // authored at 20 the layer goes to 19.
  ShowBlur(panel->blurBackground);
  StartRoutine(NotifyOnOpen(panel));
}

void UISystem::OnUpdate() {
  if (_openPanels.empty() || !engine::Input::GetKeyDown(engine::Key::Escape)) return;
  const UIPanelData top = _openPanels.back();
  // A panel opened in frame 100 first hears the key in frame 101.
  if (top.openedFrame >= engine::Time::FrameCount()) return;
  // Noted before the hook runs, so code called from OnBackButton already sees the key as taken.
  _backKeyFrame = engine::Time::FrameCount();
  if (UIPanel* panel = top.panel.Get()) panel->OnBackButton();
}

// Before the first back key the stored frame is UINT64_MAX, which no real frame count matches.
bool UISystem::BackKeyTakenThisFrame() const { return _backKeyFrame == engine::Time::FrameCount(); }

void UISystem::Close() {
  ShowBlur(false);
  if (_openPanels.empty()) {
    engine::Log::Error("UISystem: you have tried to Close a panel that is already closed");
    return;
  }
  // The reference is copied before the pop, because the routine still needs the panel after its
  // entry has gone.
  engine::Ref<UIPanel> panel = _openPanels.back().panel;
  if (panel) panel->sceneObject().SetActive(false);
  _openPanels.pop_back();
  StartRoutine(NotifyOnClose(panel));
}

engine::Routine UISystem::NotifyOnOpen(engine::Ref<UIPanel> panel) {
  co_await engine::NextFrame{};
  if (!panel) co_return;
  panel->OnOpen();
  OnOpen.Invoke(panel.Get());
  // Checked again, since the hook or a listener may have destroyed the panel.
  if (panel) panel->SetEnabled(true);
}

engine::Routine UISystem::NotifyOnClose(engine::Ref<UIPanel> panel) {
  co_await engine::NextFrame{};
  if (panel) {
    panel->OnClose();
    OnClose.Invoke(panel.Get());
    if (panel) panel->SetEnabled(false);
  }
  // Stands outside the panel check, so it is reported even if the closed panel was destroyed. The
  // stack is read after the wait and the hooks: closing one panel and opening another in the same
  // frame does not count as closing all.
  if (_openPanels.empty()) OnCloseAll.Invoke();
}

int UISystem::GetSortOrder() const {
  if (_openPanels.empty()) return 0;
  UIPanel* top = _openPanels.back().panel.Get();
  return top ? top->GetSortOrder() : 0;
}

void UISystem::ShowBlur(bool visible) {
  engine::RawImage* blur = _uiRoot ? _uiRoot->BlurImage() : nullptr;
  if (!blur) return;
  blur->sceneObject().SetActive(visible);
  if (auto* canvas = blur->GetComponent<engine::Canvas>()) canvas->SetSortingOrder(GetSortOrder() - 1);
}

void UISystem::FadeOut(float duration, std::function<void()> callback) {
  engine::Image* fade = _uiRoot ? _uiRoot->FadeImage() : nullptr;
  if (!fade) {
    // Nothing to fade through: the screen is as covered as it will get.
    if (callback) callback();
    return;
  }
  fade->sceneObject().SetActive(true);
  fade->SetEnabled(true);
  fade->SetColor(WithAlpha(fade->GetColor(), 0));
  // Runs alpha from 0 to 1 and leaves the object active, so the screen stays covered until
  // something hides it.
  engine::Tweens::FadeAlpha(*fade, fade->color, 1, duration).OnComplete([callback = std::move(callback)] {
    if (callback) callback();
  });
}

void UISystem::FadeIn(float duration, std::function<void()> callback) {
  engine::Image* fade = _uiRoot ? _uiRoot->FadeImage() : nullptr;
  if (!fade) {
    if (callback) callback();
    return;
  }
  // The object is not activated here; it is expected to be active still, as FadeOut leaves it.
  fade->SetEnabled(true);
  fade->SetColor(WithAlpha(fade->GetColor(), 1));
  engine::Ref<engine::Image> image = fade;
  engine::Tweens::FadeAlpha(*fade, fade->color, 0, duration).OnComplete([image, callback = std::move(callback)] {
    // The callback runs while the image is still active; only then is the object switched off.
    if (callback) callback();
    if (image) image->sceneObject().SetActive(false);
  });
}

void UISystem::ShowScreenCapture() { StartRoutine(ShowScreenCapture_internal()); }

engine::Routine UISystem::ShowScreenCapture_internal() {
  engine::RawImage* image = _uiRoot ? _uiRoot->ScreenCaptureImage() : nullptr;
  if (!image) {
    engine::Log::Error("FAIL traying to show screenshot No screenshot RawImage found in UI.");
    co_return;
  }
  engine::Ref<engine::RawImage> capture = image;
  FreeScreenCapture();
  // A dissolve leaves the image's alpha at 0; white shows the new picture opaque and untinted.
  image->SetColor(engine::Color::White());
  co_await engine::EndOfFrame{};
  if (!capture) co_return;
  _screenCapture = engine::ScreenCapture::CaptureToTexture();
  // Activated only after the screen was read, so that an inactive image does not appear in its own
  // picture.
  capture->sceneObject().SetActive(true);
  capture->SetTexture(_screenCapture);
}

void UISystem::HideScreenCapture(float fadeDuration, std::function<void()> callback) {
  engine::RawImage* image = _uiRoot ? _uiRoot->ScreenCaptureImage() : nullptr;
  if (fadeDuration == 0 || !image || !image->GetTexture()) {
    // Without a picture to dissolve the capture goes at once; the caller still hears of it,
    // since a loader reports its level as loaded from this callback.
    FreeScreenCapture();
    if (image) image->sceneObject().SetActive(false);
    if (callback) callback();
    return;
  }
  image->SetColor(WithAlpha(image->GetColor(), 1));
  engine::Ref<engine::RawImage> capture = image;
  engine::Ref<UISystem> self = this;
  engine::Tweens::FadeAlpha(*image, image->color, 0, fadeDuration)
      .OnComplete([self, capture, callback = std::move(callback)] {
        // The callback comes first, while the capture is still held; the texture is let go and the
        // object hidden after it.
        if (callback) callback();
        if (self) self->FreeScreenCapture();
        if (capture) capture->sceneObject().SetActive(false);
      });
}

void UISystem::FreeScreenCapture() {
  engine::RawImage* image = _uiRoot ? _uiRoot->ScreenCaptureImage() : nullptr;
  // The image's texture tells whether there is anything to free, so a repeated call does nothing.
  if (!image || !image->GetTexture()) return;
  image->SetTexture(nullptr);
  _screenCapture.reset();
}

bool UISystem::IsPointerOverUIElement() const { return engine::UiModule::Get().IsPointerOverUi(); }

}  // namespace Tessel

PAWTRAIL_REFLECT(Tessel::UISystem, "Tessel.UISystem") { t.Base<Tessel::System>(); }
