// A tiny library for the loader tests: one plain C export.
extern "C" __attribute__((visibility("default"))) int Valor() {
    return 42;
}
