// Linked into the test programs of sanitizer builds only. Libraries that are unloaded before the
// process ends (the GL driver, plug-ins) take their globals with them, and the leak checker then
// reports every allocation those globals held as lost, from frames it can no longer name. Keeping
// every library loaded until exit leaves only true leaks, each with its frames.

extern "C" int dlclose(void*) {
  return 0;
}
