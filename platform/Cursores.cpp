// The program's cursor set.
#include "Cursores.h"

#include <map>

namespace plat {

namespace {
// Built on first use, so a registration made during static initialisation already finds the map.
std::map<int, QCursor>& Registro() {
    static std::map<int, QCursor> cursores;
    return cursores;
}
} // namespace

void RegistrarCursor(int numero, const QCursor& cursor) {
    // A number registered again takes the new cursor.
    Registro()[numero] = cursor;
}

QCursor CursorRegistrado(int numero) {
    const auto& r = Registro();
    const auto it = r.find(numero);
    return it == r.end() ? QCursor(Qt::ArrowCursor) : it->second;
}

void LimparCursores() {
    Registro().clear();
}

} // namespace plat
