#include "draw/font_map_pool.h"

#include <pango/pangocairo.h>

namespace rondix {

FontMapPool::Lease::~Lease() {
  if (map_ != nullptr) pool_->Give(map_);
}

FontMapPool::~FontMapPool() {
  for (PangoFontMap* map : idle_) g_object_unref(map);
}

FontMapPool::Lease FontMapPool::Take() const {
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (!idle_.empty()) {
      PangoFontMap* map = idle_.back();
      idle_.pop_back();
      return Lease(this, map);
    }
    ++made_;
  }
  // Made outside the lock: the first map of a thread is the slow part.
  return Lease(this, pango_cairo_font_map_new());
}

size_t FontMapPool::made() const {
  std::lock_guard<std::mutex> guard(lock_);
  return made_;
}

void FontMapPool::Give(PangoFontMap* map) const {
  std::lock_guard<std::mutex> guard(lock_);
  idle_.push_back(map);
}

}  // namespace rondix
