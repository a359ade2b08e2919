// Pango font maps for drawing text from several threads. A font map and everything made
// from it (contexts, layouts, its font cache) must not be used by two threads at once, so
// each drawing or measuring call leases a map of its own for its duration. Maps are kept for
// reuse: a run has at most one per worker, each warmed by its first text.
#pragma once
#include <mutex>
#include <vector>

typedef struct _PangoFontMap PangoFontMap;

namespace rondix {

class FontMapPool {
 public:
  // One map in use by one caller; handed back to the pool when it goes.
  class Lease {
   public:
    Lease(Lease&& other) noexcept : pool_(other.pool_), map_(other.map_) { other.map_ = nullptr; }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Lease& operator=(Lease&&) = delete;
    ~Lease();

    // Null when Pango could not make a map.
    PangoFontMap* get() const { return map_; }

   private:
    friend class FontMapPool;
    Lease(const FontMapPool* pool, PangoFontMap* map) : pool_(pool), map_(map) {}
    const FontMapPool* pool_;
    PangoFontMap* map_;
  };

  FontMapPool() = default;
  FontMapPool(const FontMapPool&) = delete;
  FontMapPool& operator=(const FontMapPool&) = delete;
  // Every lease must have ended.
  ~FontMapPool();

  // An idle map, or a new one when every map is leased. Safe from any thread.
  Lease Take() const;

  // Maps made so far (leased or idle).
  size_t made() const;

 private:
  void Give(PangoFontMap* map) const;

  mutable std::mutex lock_;
  mutable std::vector<PangoFontMap*> idle_;
  mutable size_t made_ = 0;
};

}  // namespace rondix
