// The one export of a language module: the language's name in that language.
// Everything else the module holds is in its resources, registered by the
// resource code compiled in beside this file when the library is loaded.
extern "C" __attribute__((visibility("default"))) const char* GetSupportedLanguage() {
  static const char name[] = TREVLO_LANGUAGE_NAME;
  return name;
}
