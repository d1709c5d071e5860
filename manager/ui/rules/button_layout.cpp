/*
 * Works out where a flat button's icon and caption go, as pure arithmetic on boxes without any
 * drawing. PlaceButtonImage positions the icon and trims the caption in place, using the two
 * centring helpers for the directions the alignment leaves free.
 */
#include "button_layout.h"

namespace {

// Adds half the spare height to a top that still equals the item's: an icon 16 high in an item 40
// high moves down 12.
void CentreVertically(Box& image, const Box& item, int imageHeight) {
  image.top += (item.Height() - imageHeight) / 2;
}

void CentreHorizontally(Box& image, const Box& item, int imageWidth) {
  image.left += (item.Width() - imageWidth) / 2;
}

}  // namespace

Box PlaceButtonImage(ImageAlign align, bool hasCaption, const Box& item, Box& caption, bool pressed,
                     int imageWidth, int imageHeight) {
  Box image = item;
  switch (align) {
    case ImageAlign::Left:
      if (hasCaption) {
        image.left += 3;
        caption.left += imageWidth + 3;
      } else {
        CentreHorizontally(image, item, imageWidth);
      }
      CentreVertically(image, item, imageHeight);
      break;
    case ImageAlign::Above:
      CentreHorizontally(image, item, imageWidth);
      if (hasCaption) {
        image.top = 3;
        caption.top += imageHeight;
      } else {
        CentreVertically(image, item, imageHeight);
      }
      break;
    case ImageAlign::Right:
      if (hasCaption) {
        // The caption ends where the icon begins: in an item from 0 to 100 with an icon 16 wide,
        // its right edge is 81, and the icon takes 81 to 97.
        caption = {3, caption.top, caption.right - caption.left - imageWidth - 3, caption.bottom};
        image.left = item.right - imageWidth - 3;
      } else {
        CentreHorizontally(image, item, imageWidth);
      }
      CentreVertically(image, item, imageHeight);
      break;
  }
  image.right = image.left + imageWidth;
  image.bottom = image.top + imageHeight;
  return pressed ? image.Offset(1, 1) : image;
}

// Only the size of measured counts, not its position.
Box CentreIn(const Box& measured, const Box& area) {
  const int dx = (area.Width() - measured.Width()) / 2;
  const int dy = (area.Height() - measured.Height()) / 2;
  return {area.left + dx, area.top + dy, area.left + dx + measured.Width(),
          area.top + dy + measured.Height()};
}
