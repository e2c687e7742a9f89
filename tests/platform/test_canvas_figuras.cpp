// The image canvas's lines and shapes against a frozen copy of its rasterizer
// (CanvasReferencia): random figures of every kind, pen and brush, small ones by the thousand
// at many positions (the node markers, bars and arrow heads of a large model), across the
// clip and surface edges, must come out pixel for pixel the same.
#include "AplicacaoTeste.h"
#include "CanvasImagem.h"
#include "CanvasReferencia.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace plat;

namespace {

constexpr int kLargura = 300, kAltura = 180;

QImage Fundo() {
    QImage img(kLargura, kAltura, QImage::Format_RGB32);
    for (int y = 0; y < kAltura; ++y)
        for (int x = 0; x < kLargura; ++x)
            img.setPixel(x, y, qRgb((x * 7 + y * 3) & 0xFF, (x * 5 ^ y * 11) & 0xFF, (x * y) & 0xFF));
    return img;
}

// The first pixel where two pictures differ, or an empty text.
std::string PrimeiraDiferenca(const QImage& a, const QImage& b) {
    for (int y = 0; y < a.height(); ++y) {
        const auto* la = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* lb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        if (std::memcmp(la, lb, sizeof(QRgb) * static_cast<std::size_t>(a.width())) == 0) continue;
        for (int x = 0; x < a.width(); ++x)
            if (la[x] != lb[x]) {
                std::ostringstream s;
                s << "pixel (" << x << ", " << y << "): " << std::hex << la[x] << " against " << lb[x];
                return s.str();
            }
    }
    return {};
}

// Random figures, each told as text so a difference names the figure that made it.
class Sorteio {
public:
    explicit Sorteio(unsigned semente) : g_(semente) {}

    int Entre(int a, int b) { return std::uniform_int_distribution<int>(a, b)(g_); }
    bool Chance(int porCento) { return Entre(1, 100) <= porCento; }

    // Mostly near the picture, some on its edges and beyond, a few far away.
    int Coordenada(int limite) {
        const int k = Entre(0, 99);
        if (k < 70) return Entre(-4, limite + 4);
        if (k < 80) return Entre(-1, 1) + (Chance(50) ? 0 : limite);
        if (k < 90) return Entre(-1, 1) + (1 << Entre(1, 8)); // where a coordinate's binary exponent changes
        if (k < 97) return Entre(-3000, 3000);
        return Chance(50) ? -(1 << 28) : (1 << 28);
    }
    // A size: mostly the few pixels of a marker or a bar, at times a large one.
    int Tamanho() {
        const int k = Entre(0, 99);
        if (k < 75) return Entre(-6, 6);
        if (k < 95) return Entre(-60, 60);
        return Entre(-4000, 4000);
    }

    void Estado(Canvas& a, Canvas& b, std::ostream& d) {
        Caneta c;
        c.Color = CorDeRgb(Entre(0, 255), Entre(0, 255), Entre(0, 255));
        c.Width = Chance(50) ? Entre(0, 1) : Entre(2, 7);
        c.Style = static_cast<EstiloCaneta>(Entre(0, 6));
        c.Mode = Chance(50) ? ModoCaneta::Copy : static_cast<ModoCaneta>(Entre(0, 15));
        Pincel p;
        p.Color(CorDeRgb(Entre(0, 255), Entre(0, 255), Entre(0, 255)));
        p.Style(Chance(60) ? EstiloPincel::Solid : static_cast<EstiloPincel>(Entre(0, 7)));
        std::optional<Retangulo> recorte;
        if (Chance(30)) {
            const int x = Entre(-10, kLargura), y = Entre(-10, kAltura);
            recorte = Retangulo{x, y, x + Entre(0, 200), y + Entre(0, 120)};
        }
        for (Canvas* k : {&a, &b}) {
            k->Pen = c;
            k->Brush = p;
            if (recorte)
                k->SetClipRect(*recorte);
            else
                k->RemoveClipRect();
        }
        d << "caneta " << c.Width << "/" << int(c.Style) << "/" << int(c.Mode) << ", pincel "
          << int(p.Style());
        if (recorte)
            d << ", recorte " << recorte->Left << "," << recorte->Top << "," << recorte->Right << ","
              << recorte->Bottom;
        d << ": ";
    }

    // One figure of a random kind on both canvases.
    void Figura(Canvas& a, Canvas& b, std::ostream& d) {
        const int x = Coordenada(kLargura), y = Coordenada(kAltura);
        const int w = Tamanho(), h = Chance(50) ? w : Tamanho();
        const int tipo = Entre(0, 8);
        const auto ambos = [&](const auto& f) {
            f(a);
            f(b);
        };
        switch (tipo) {
        case 0: {
            d << "linha " << x << "," << y << " a " << x + w << "," << y + h;
            ambos([&](Canvas& c) {
                c.MoveTo(x, y);
                c.LineTo(x + w, y + h);
            });
            break;
        }
        case 1:
        case 2: {
            std::vector<Ponto> p{{x, y}};
            const int n = Entre(1, 7);
            for (int i = 0; i < n; ++i)
                p.push_back({x + Tamanho(), y + Tamanho()});
            d << (tipo == 1 ? "poligono" : "polilinha");
            for (const Ponto& q : p)
                d << " " << q.X << "," << q.Y;
            ambos([&](Canvas& c) {
                if (tipo == 1)
                    c.Polygon(p);
                else
                    c.Polyline(p);
            });
            break;
        }
        case 3:
            d << "retangulo " << x << "," << y << "," << x + w << "," << y + h;
            ambos([&](Canvas& c) { c.Rectangle(x, y, x + w, y + h); });
            break;
        case 4:
        case 5:
            d << "elipse " << x << "," << y << "," << x + w << "," << y + h;
            ambos([&](Canvas& c) { c.Ellipse(x, y, x + w, y + h); });
            break;
        case 6:
        case 7: {
            const int x3 = x + Tamanho(), y3 = y + Tamanho(), x4 = x + Tamanho(), y4 = y + Tamanho();
            d << (tipo == 6 ? "arco " : "pizza ") << x << "," << y << "," << x + w << "," << y + h
              << " raios " << x3 << "," << y3 << " " << x4 << "," << y4;
            ambos([&](Canvas& c) {
                if (tipo == 6)
                    c.Arc(x, y, x + w, y + h, x3, y3, x4, y4);
                else
                    c.Pie(x, y, x + w, y + h, x3, y3, x4, y4);
            });
            break;
        }
        default: {
            const bool cheio = Chance(50);
            d << (cheio ? "fillrect " : "framerect ") << x << "," << y << "," << x + w << "," << y + h;
            ambos([&](Canvas& c) {
                const Retangulo r{x, y, x + w, y + h};
                if (cheio)
                    c.FillRect(r);
                else
                    c.FrameRect(r);
            });
            break;
        }
        }
    }

private:
    std::mt19937 g_;
};

// Draws `n` figures one after another on a canvas and on the reference, the state changing
// before each with the chance given, and answers the first figure whose pixels differ.
std::string Comparar(unsigned semente, int n, int trocaEstado,
                     const std::function<void(Sorteio&, Canvas&, Canvas&, std::ostream&)>& figura) {
    QImage imagemA = Fundo(), imagemB = Fundo();
    CanvasImagem a(imagemA);
    referencia::CanvasReferencia b(imagemB);
    Sorteio s(semente);
    std::string estado;
    for (int i = 0; i < n; ++i) {
        std::ostringstream d;
        if (i == 0 || s.Chance(trocaEstado)) {
            std::ostringstream e;
            s.Estado(a, b, e);
            estado = e.str();
        }
        figura(s, a, b, d);
        const std::string diferenca = PrimeiraDiferenca(imagemA, imagemB);
        if (!diferenca.empty())
            return "semente " + std::to_string(semente) + ", figura " + std::to_string(i) + ", " + estado +
                   d.str() + ": " + diferenca;
    }
    return {};
}

} // namespace

TEST(CanvasImagemTeste, FigurasSorteadasIguaisAsDaReferenciaPixelAPixel) {
    AplicacaoDeTeste();
    // Any figure, pen, brush, mode and clip, the state new for most figures.
    for (unsigned semente = 1; semente <= 4; ++semente)
        EXPECT_EQ(Comparar(semente, 3000, 80,
                           [](Sorteio& s, Canvas& a, Canvas& b, std::ostream& d) { s.Figura(a, b, d); }),
                  "");
}

TEST(CanvasImagemTeste, MarcadoresBarrasESetasEmMilharesDePosicoes) {
    AplicacaoDeTeste();
    // The small figures a large model draws by the hundred thousand, one state for many of
    // them: node markers (ellipses of a few sizes), short wide bars, arrows (a line and a
    // three-point head), each at every kind of position.
    struct Caso {
        const char* nome;
        int trocaEstado;
        std::function<void(Sorteio&, Canvas&, Canvas&, std::ostream&)> figura;
    };
    const Caso casos[] = {
        {"marcadores", 2,
         [](Sorteio& s, Canvas& a, Canvas& b, std::ostream& d) {
             const int x = s.Coordenada(kLargura), y = s.Coordenada(kAltura);
             static const int raios[][2] = {{2, 2}, {3, 3}, {5, 6}, {2, 3}, {1, 1}, {0, 1}};
             const auto& r = raios[s.Entre(0, 5)];
             d << "elipse " << x - r[0] << "," << y - r[0] << "," << x + r[1] << "," << y + r[1];
             for (Canvas* c : {&a, &b})
                 c->Ellipse(x - r[0], y - r[0], x + r[1], y + r[1]);
         }},
        {"barras", 2,
         [](Sorteio& s, Canvas& a, Canvas& b, std::ostream& d) {
             const int x = s.Coordenada(kLargura), y = s.Coordenada(kAltura);
             const int dx = s.Entre(-3, 3), dy = s.Entre(-3, 3);
             d << "linha " << x << "," << y << " a " << x + dx << "," << y + dy;
             for (Canvas* c : {&a, &b}) {
                 c->MoveTo(x, y);
                 c->LineTo(x + dx, y + dy);
             }
         }},
        {"setas", 2,
         [](Sorteio& s, Canvas& a, Canvas& b, std::ostream& d) {
             const int x = s.Coordenada(kLargura), y = s.Coordenada(kAltura);
             const Ponto ponta{x + s.Entre(-3, 3), y + s.Entre(-3, 3)};
             const Ponto cabeca[3] = {ponta,
                                      {ponta.X + s.Entre(-1, 1), ponta.Y + s.Entre(-1, 1)},
                                      {ponta.X + s.Entre(-1, 1), ponta.Y + s.Entre(-1, 1)}};
             d << "seta " << x << "," << y << " a " << ponta.X << "," << ponta.Y << " cabeca " << cabeca[1].X
               << "," << cabeca[1].Y << " " << cabeca[2].X << "," << cabeca[2].Y;
             for (Canvas* c : {&a, &b}) {
                 c->MoveTo(x, y);
                 c->LineTo(ponta.X, ponta.Y);
                 c->Brush.Color(c->Pen.Color);
                 c->Polygon(cabeca);
             }
         }},
    };
    for (const Caso& k : casos)
        for (unsigned semente = 11; semente <= 13; ++semente)
            EXPECT_EQ(Comparar(semente, 6000, k.trocaEstado, k.figura), "") << k.nome;
}

TEST(CanvasImagemTeste, ElipsesDeCadaTamanhoAoLongoDosEixos) {
    AplicacaoDeTeste();
    // Near the origin a shape's rounding changes with its place (a 6 x 11 ellipse at a top
    // of 0 to 8 is not the one at 9 and below moved up): every small size, moved a pixel at a
    // time along each axis from beyond the edge, after the same size drawn elsewhere.
    QImage imagemA(48, 48, QImage::Format_RGB32), imagemB(48, 48, QImage::Format_RGB32);
    CanvasImagem a(imagemA);
    referencia::CanvasReferencia b(imagemB);
    for (const EstiloPincel pincel : {EstiloPincel::Solid, EstiloPincel::Clear})
        for (int w = 1; w <= 14; ++w)
            for (int h = 1; h <= 14; ++h)
                for (int eixo = 0; eixo < 2; ++eixo)
                    for (int p = -6; p <= 34; ++p) {
                        const int x = eixo == 0 ? p : 17, y = eixo == 0 ? 17 : p;
                        imagemA.fill(Qt::black);
                        imagemB.fill(Qt::black);
                        for (Canvas* c : {static_cast<Canvas*>(&a), static_cast<Canvas*>(&b)}) {
                            c->Pen.Color = clWhite;
                            c->Brush.Color(clRed);
                            c->Brush.Style(pincel);
                            c->Ellipse(x, y, x + w, y + h);
                        }
                        const std::string diferenca = PrimeiraDiferenca(imagemA, imagemB);
                        ASSERT_EQ(diferenca, "") << "elipse " << x << "," << y << "," << x + w << "," << y + h
                                                 << " pincel " << int(pincel);
                    }
}
