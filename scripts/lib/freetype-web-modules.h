/* FreeType's module list for the browser build (it replaces FreeType's own
   include/freetype/config/ftmodule.h before the build): the game's one
   TrueType font needs the TrueType driver, the SFNT tables and the two
   rasterisers. Without the other font formats' drivers the WebAssembly is
   350 KB smaller (125 KB of it compressed, what a phone downloads). */
FT_USE_MODULE(FT_Driver_ClassRec, tt_driver_class)
FT_USE_MODULE(FT_Module_Class, sfnt_module_class)
FT_USE_MODULE(FT_Renderer_Class, ft_smooth_renderer_class)
FT_USE_MODULE(FT_Renderer_Class, ft_raster1_renderer_class)
/* EOF */
