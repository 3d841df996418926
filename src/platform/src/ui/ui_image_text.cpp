/*
 * Places sprites and text blocks within the frame that the layout code computes for their object.
 * Both drawnRect and alignedOrigin answer in that frame's local coordinates, not in screen pixels.
 */
#include "platform/scene_object.h"
#include "platform/ui_widgets.h"
#include "ui_layout.h"

namespace plat {

void UiImage::describe(TypeBuilder<UiImage>& t) {
  t.field("sprite", &UiImage::sprite);
  t.field("color", &UiImage::color);
  t.field("preserveAspect", &UiImage::preserveAspect);
  t.field("raycastTarget", &UiImage::raycastTarget);
  t.field("fillAmount", &UiImage::fillAmount_);
}

Rect UiImage::drawnRect(Vec2 spriteSize) const {
  Rect r = ui_detail::frameOfObject(object()).rect;
  // The ratios below divide by these sizes. Comparing with !(x > 0) turns away NaN as well as zero
  // and negative sizes.
  if (!preserveAspect || !(spriteSize.x > 0 && spriteSize.y > 0) || !(r.width > 0 && r.height > 0)) return r;
  const UiRect* own = object().getComponent<UiRect>();
  const Vec2 pivot = own ? own->pivot() : Vec2{0.5f, 0.5f};
  const float spriteRatio = spriteSize.x / spriteSize.y;
  // The frame is too wide for the sprite: a square sprite in a 200 by 100 frame gets width 100,
  // and a pivot of 0.5 moves x by 50.
  if (r.width / r.height > spriteRatio) {
    const float width = r.height * spriteRatio;
    r.x += (r.width - width) * pivot.x;
    r.width = width;
  } else {
    const float height = r.width / spriteRatio;
    r.y += (r.height - height) * pivot.y;
    r.height = height;
  }
  return r;
}

void UiText::describe(TypeBuilder<UiText>& t) {
  t.field("text", &UiText::text);
  t.field("fontSize", &UiText::fontSize);
  t.field("color", &UiText::color);
  t.field("alignment", &UiText::alignment);
  t.field("raycastTarget", &UiText::raycastTarget);
}

Vec2 UiText::alignedOrigin(Vec2 blockSize) const {
  // Enumerators run left to right, then upper to lower.
  const int index = static_cast<int>(alignment);
  // Index 5 gives across 1 and up 0.5, the right edge at middle height.
  const float across = static_cast<float>(index % 3) * 0.5f;
  const float up = 1.0f - static_cast<float>(index / 3) * 0.5f;
  const Rect r = ui_detail::frameOfObject(object()).rect;
  return {r.x + (r.width - blockSize.x) * across, r.y + (r.height - blockSize.y) * up};
}

PLAT_COMPONENT(UiImage)
PLAT_COMPONENT(UiText)

}  // namespace plat
