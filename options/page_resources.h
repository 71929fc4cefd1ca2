#pragma once
/* The options page's resources (options.rc.in and the code share these). The
   pictures are named resources; the toolbox bitmap has the number that the
   control's registration names. */
#define PAGE_TOOLBOX_BITMAP 2

#ifdef __cplusplus
namespace pravel {
inline constexpr char kImage1Picture[] = "PAGE_ARCHIVE";
inline constexpr char kImage2Picture[] = "PAGE_SAMPLER";
inline constexpr char kImage4Picture[] = "PAGE_LOGO";
inline constexpr int kToolboxBitmapId = PAGE_TOOLBOX_BITMAP;
}  // namespace pravel
#endif
