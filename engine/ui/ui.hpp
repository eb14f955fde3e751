#pragma once
// The user-interface canvas in one include: surfaces (Canvas), layout (RectTransform), graphics
// (Image, RawImage, Text, BlurLayer), Button, and UiModule (screen size, pointer, drawing).
#include "engine/ui/blur_layer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_module.hpp"
