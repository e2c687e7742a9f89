// Drawing primitives every scene shares (arrow, rotated text, usage colour), the test that
// tells the editing pages apart, and the small text validators of the prompts.
#include "C_Gfx3D.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

#include "Numeros.h"

namespace {

// One channel blended between two colours: lo + (hi - lo) * t / 20, truncated.
int Misturar(int lo, int hi, int t) {
    return lo + (hi - lo) * t / 20;
}

} // namespace

bool PontoNoRetangulo(float x, float y, float esquerda, float topo, float direita, float base) {
    return esquerda <= x && x <= direita && topo <= y && y <= base;
}

bool ValidarCaracteres(std::string_view texto, std::string_view permitidos) {
    for (const char c : texto)
        if (permitidos.find(c) == std::string_view::npos) return false;
    return true;
}

int TextoParaInteiro(std::string_view texto, int padrao) {
    if (texto.empty() || !ValidarCaracteres(texto, "1234567890+-")) return padrao;
    // Read as the C library reads a leading integer: an optional sign, then digits; what
    // follows is ignored and no digits read as 0. Values past the int range stop at it.
    std::size_t i = 0;
    bool negativo = false;
    if (texto[i] == '+' || texto[i] == '-') negativo = texto[i++] == '-';
    long long valor = 0;
    for (; i < texto.size() && texto[i] >= '0' && texto[i] <= '9'; ++i) {
        valor = valor * 10 + (texto[i] - '0');
        if (valor > static_cast<long long>(INT_MAX) + 1) valor = static_cast<long long>(INT_MAX) + 1;
    }
    if (negativo) valor = -valor;
    if (valor > INT_MAX) valor = INT_MAX;
    return static_cast<int>(valor);
}

float TextoParaReal(std::string_view texto, float padrao) {
    // Blanks around the number are no part of it (the forms take " 12.5 " as 12.5).
    while (!texto.empty() && (texto.front() == ' ' || texto.front() == '\t')) texto.remove_prefix(1);
    while (!texto.empty() && (texto.back() == ' ' || texto.back() == '\t')) texto.remove_suffix(1);
    if (texto.empty() || !ValidarCaracteres(texto, "1234567890.eE+-")) return padrao;
    // The whole text one number ("2..5", "1-2" or a lone sign are none), and one a float holds:
    // a text read as the number it starts with would store what nobody typed.
    const std::optional<double> valor = plat::LerRealEstrito(texto);
    if (!valor || std::fabs(*valor) > 3.4028234663852886e38) return padrao;
    return static_cast<float>(*valor);
}

bool CGfx3D::PaginaDeEdicao() const {
    return Pagina == PaginaGeometria || Pagina == PaginaAcoes;
}

std::int32_t CGfx3D::CorPorPercentual(int p) const {
    if (p < 0 || p > 100) return clDim101;
    std::int32_t lo, hi;
    int base;
    if (p <= 20) {
        lo = clDim0, hi = clDim20, base = 0;
    } else if (p <= 40) {
        lo = clDim20, hi = clDim40, base = 20;
    } else if (p <= 60) {
        lo = clDim40, hi = clDim60, base = 40;
    } else if (p <= 80) {
        lo = clDim60, hi = clDim80, base = 60;
    } else {
        lo = clDim80, hi = clDim100, base = 80;
    }
    const int t = p - base;
    const auto cl = static_cast<plat::Cor>(lo), ch = static_cast<plat::Cor>(hi);
    const int r = Misturar(plat::VermelhoDe(cl), plat::VermelhoDe(ch), t);
    const int g = Misturar(plat::VerdeDe(cl), plat::VerdeDe(ch), t);
    const int b = Misturar(plat::AzulDe(cl), plat::AzulDe(ch), t);
    return static_cast<std::int32_t>(plat::CorDeRgb(r, g, b));
}

CGfx3D::PixelsSeta CGfx3D::PixelsDaSeta(float x1, float y1, float x2, float y2) {
    // Head: tip at the end, base at 90 % of the way, 9 % of the length to either side.
    const float dx = x2 - x1, dy = y2 - y1;
    const float px = dy, py = -dx;
    const float bx = x1 + 0.9f * dx, by = y1 + 0.9f * dy;
    return {{PixelTela(x1), PixelTela(y1)},
            {PixelTela(x2), PixelTela(y2)},
            {PixelTela(bx + 0.09f * px), PixelTela(by + 0.09f * py)},
            {PixelTela(bx - 0.09f * px), PixelTela(by - 0.09f * py)}};
}

bool CGfx3D::SetaVisivel(float x1, float y1, float x2, float y2) const {
    const auto largura = static_cast<float>(JanelaDireita - JanelaEsquerda);
    const auto altura = static_cast<float>(JanelaBase - JanelaTopo);
    return PontoNoRetangulo(x1, y1, 0, 0, largura, altura) && !(x1 == x2 && y1 == y2);
}

void CGfx3D::DesenharSeta(float x1, float y1, float x2, float y2) {
    if (!CanvasBuffer || !SetaVisivel(x1, y1, x2, y2)) return;
    DesenharPixelsSeta(PixelsDaSeta(x1, y1, x2, y2));
}

void CGfx3D::DesenharPixelsSeta(const PixelsSeta& s) {
    if (!CanvasBuffer) return;
    plat::Canvas& c = *CanvasBuffer;
    c.MoveTo(s.Inicio.X, s.Inicio.Y);
    c.LineTo(s.Ponta.X, s.Ponta.Y);
    const plat::Ponto cabeca[3] = {s.Ponta, s.Lado1, s.Lado2};
    // Only the colour comes back afterwards: a clear brush stays solid, as everywhere.
    const plat::Cor corPincel = c.Brush.Color();
    c.Brush.Color(c.Pen.Color);
    c.Polygon(cabeca);
    c.Brush.Color(corPincel);
}

void CGfx3D::TextoRotacionado(plat::Canvas& canvas, float x, float y, unsigned alinhamento, int /*tamanho*/,
                              float angulo, std::string_view texto) {
    if (!Exibir || !Exibir->DesenharTextos) return;
    EscreverTextoRotacionado(canvas, x, y, alinhamento, angulo, texto);
}

void CGfx3D::EscreverTextoRotacionado(plat::Canvas& canvas, float x, float y, unsigned alinhamento, float angulo,
                                      std::string_view texto) {
    canvas.Brush.Style(plat::EstiloPincel::Clear);
    const unsigned alinhamentoAntes = canvas.SetTextAlign(alinhamento);
    const plat::Fonte fonteAntes = canvas.Font;
    // The canvas font turned by the angle, in tenths of a degree.
    canvas.Font.Orientation = PixelTela(angulo * 572.9578f);
    canvas.TextOut(PixelTela(x), PixelTela(y), texto);
    canvas.SetTextAlign(alinhamentoAntes);
    canvas.Font = fonteAntes;
}

int PixelTela(double v) {
    constexpr double limite = 1.0e9;
    if (!(v == v)) return 0;
    return static_cast<int>(std::clamp(v, -limite, limite));
}
