// Canvases: the image canvas's pixels (pen modes, styles, shapes, copies, clipping, texts),
// the recorder, the PDF printer canvas and the drawing box.
#include "AplicacaoTeste.h"
#include "Arquivos.h"
#include "CaixaDesenho.h"
#include "CanvasGravador.h"
#include "CanvasImagem.h"
#include "CanvasImpressora.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <QWheelEvent>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace plat;

namespace {

// A background where every pixel differs from its neighbours, so a misplaced or doubled
// pixel shows.
void PreencherPadrao(CanvasImagem& c) {
    for (int y = 0; y < c.Altura(); ++y)
        for (int x = 0; x < c.Largura(); ++x)
            c.SetPixel(x, y, CorDeRgb(x * 7 + y * 3, x * 5 ^ y * 11, (x * y) & 0xFF));
}

bool TodosOpacos(const QImage& img) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) != 255) return false;
    return true;
}

// Bounding box of the pixels that differ from `fundo`; empty when none.
Retangulo CaixaAlterada(const CanvasImagem& c, Cor fundo) {
    Retangulo r{c.Largura(), c.Altura(), 0, 0};
    for (int y = 0; y < c.Altura(); ++y)
        for (int x = 0; x < c.Largura(); ++x)
            if (c.Pixel(x, y) != fundo) {
                r.Left = std::min(r.Left, x);
                r.Top = std::min(r.Top, y);
                r.Right = std::max(r.Right, x + 1);
                r.Bottom = std::max(r.Bottom, y + 1);
            }
    return r.Vazio() ? Retangulo{} : r;
}

std::filesystem::path PastaTemporaria(const std::string& nome) {
    const auto p =
        std::filesystem::temp_directory_path() / ("qm_canvas_" + nome + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
}

struct Figura {
    const char* nome;
    std::function<void(Canvas&)> desenhar;
};

const std::vector<Figura>& Figuras() {
    static const std::vector<Figura> figuras{
        {"linha",
         [](Canvas& c) {
             c.MoveTo(3, 5);
             c.LineTo(70, 41);
         }},
        {"linha ingreme",
         [](Canvas& c) {
             c.MoveTo(60, 2);
             c.LineTo(52, 58);
         }},
        {"polilinha que se cruza",
         [](Canvas& c) {
             const Ponto p[] = {{5, 5}, {60, 50}, {60, 5}, {5, 50}, {30, 2}};
             c.Polyline(p);
         }},
        {"retangulo vazado",
         [](Canvas& c) {
             c.Brush.Style(EstiloPincel::Clear);
             c.Rectangle(8, 6, 55, 40);
         }},
        {"retangulo cheio", [](Canvas& c) { c.Rectangle(8, 6, 55, 40); }},
        {"elipse", [](Canvas& c) { c.Ellipse(4, 4, 60, 45); }},
        {"marcador",
         [](Canvas& c) {
             c.Brush.Style(EstiloPincel::Clear);
             c.Ellipse(20, 20, 31, 31);
         }},
        {"arco", [](Canvas& c) { c.Arc(4, 4, 60, 45, 60, 10, 4, 40); }},
        {"pizza", [](Canvas& c) { c.Pie(4, 4, 60, 45, 60, 25, 30, 4); }},
        {"poligono estrelado",
         [](Canvas& c) {
             const Ponto p[] = {{30, 2}, {45, 55}, {3, 20}, {58, 20}, {14, 55}};
             c.Polygon(p);
         }},
    };
    return figuras;
}

} // namespace

TEST(CanvasImagem, ExclusivoDuasVezesRestauraAImagemExatamente) {
    AplicacaoDeTeste();
    struct CasoCaneta {
        int largura;
        EstiloCaneta estilo;
    };
    const CasoCaneta canetas[] = {
        {1, EstiloCaneta::Solid},   {1, EstiloCaneta::Dash},       {1, EstiloCaneta::Dot},
        {1, EstiloCaneta::DashDot}, {1, EstiloCaneta::DashDotDot}, {2, EstiloCaneta::Dot},
        {3, EstiloCaneta::Dash},    {6, EstiloCaneta::Solid},      {4, EstiloCaneta::InsideFrame}};
    for (const ModoCaneta modo : {ModoCaneta::Xor, ModoCaneta::NotXor, ModoCaneta::Not}) {
        for (const CasoCaneta& k : canetas) {
            for (const Figura& f : Figuras()) {
                SCOPED_TRACE(std::string(f.nome) + " largura " + std::to_string(k.largura) + " estilo " +
                             std::to_string(int(k.estilo)) + " modo " + std::to_string(int(modo)));
                CanvasImagem c(64, 60);
                PreencherPadrao(c);
                const QImage antes = c.Imagem().copy();
                c.Pen.Color = clSilver;
                c.Pen.Width = k.largura;
                c.Pen.Style = k.estilo;
                c.Pen.Mode = modo;
                c.Brush.Color(clAqua);
                f.desenhar(c);
                EXPECT_NE(c.Imagem(), antes);
                c.Brush.Color(clAqua);
                f.desenhar(c);
                EXPECT_EQ(c.Imagem(), antes);
                EXPECT_TRUE(TodosOpacos(c.Imagem()));
            }
        }
    }
}

TEST(CanvasImagem, ModosCombinamOsCanaisDeCorPixelAPixel) {
    AplicacaoDeTeste();
    struct Caso {
        ModoCaneta modo;
        Cor fundo, caneta, esperado;
    };
    const Caso casos[] = {
        // Not-exclusive-or draws the pen colour on white and its inverse on black.
        {ModoCaneta::NotXor, clWhite, clRed, clRed},
        {ModoCaneta::NotXor, clBlack, clRed, clAqua},
        {ModoCaneta::NotXor, CorDeRgb(0x12, 0x34, 0x56), CorDeRgb(0xF0, 0x0F, 0xAA),
         CorDeRgb(~(0x12 ^ 0xF0) & 0xFF, ~(0x34 ^ 0x0F) & 0xFF, ~(0x56 ^ 0xAA) & 0xFF)},
        {ModoCaneta::Xor, clWhite, clSilver, CorDeRgb(0x3F, 0x3F, 0x3F)},
        {ModoCaneta::Xor, clBlack, clSilver, clSilver},
        {ModoCaneta::Not, CorDeRgb(0x12, 0x34, 0x56), clRed, CorDeRgb(0xED, 0xCB, 0xA9)},
        {ModoCaneta::Copy, clWhite, clRed, clRed},
        {ModoCaneta::Merge, CorDeRgb(0x0F, 0, 0), CorDeRgb(0xF0, 0, 0), CorDeRgb(0xFF, 0, 0)},
        {ModoCaneta::Mask, CorDeRgb(0x3C, 0, 0xFF), CorDeRgb(0x0F, 0xFF, 0), CorDeRgb(0x0C, 0, 0)},
        {ModoCaneta::Nop, clGreen, clRed, clGreen},
        {ModoCaneta::Black, clGreen, clRed, clBlack},
        {ModoCaneta::White, clGreen, clRed, clWhite},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(int(k.modo));
        CanvasImagem c(20, 10, k.fundo);
        c.Pen.Color = k.caneta;
        c.Pen.Mode = k.modo;
        c.MoveTo(2, 5);
        c.LineTo(15, 5);
        EXPECT_EQ(c.Pixel(8, 5), k.esperado);
        EXPECT_EQ(c.Pixel(8, 4), k.fundo);
        EXPECT_TRUE(TodosOpacos(c.Imagem()));
    }
    // System colours resolve to plain ones.
    CanvasImagem c(4, 4, clBlack);
    c.Pen.Color = clWindowText;
    c.Brush.Color(clWindow);
    c.Rectangle(0, 0, 4, 4);
    EXPECT_EQ(c.Pixel(0, 0), clBlack);
    EXPECT_EQ(c.Pixel(1, 1), clWhite);
}

TEST(CanvasImagem, UmaPrimitivaTocaCadaPixelUmaSoVez) {
    AplicacaoDeTeste();
    // Joints of a wide polyline and the crossing of a thin one overlap; in exclusive-or a
    // pixel touched twice would come back to the background inside the figure.
    for (const int largura : {1, 5}) {
        CanvasImagem c(80, 80, clBlack);
        c.Pen.Color = clWhite;
        c.Pen.Width = largura;
        c.Pen.Mode = ModoCaneta::Xor;
        const Ponto p[] = {{10, 10}, {70, 70}, {70, 10}, {10, 70}};
        c.Polyline(p);
        EXPECT_EQ(c.Pixel(40, 40), clWhite) << largura; // where the line crosses itself
        EXPECT_EQ(c.Pixel(70, 70), clWhite) << largura; // a joint
        EXPECT_EQ(c.Pixel(70, 40), clWhite) << largura;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 80; ++x)
                ASSERT_TRUE(c.Pixel(x, y) == clWhite || c.Pixel(x, y) == clBlack);
    }
    // A filled shape in exclusive-or: outline and inside each once.
    CanvasImagem c(40, 40, clBlack);
    c.Pen.Color = clRed;
    c.Pen.Width = 3;
    c.Pen.Mode = ModoCaneta::Xor;
    c.Brush.Color(clBlue);
    c.Rectangle(5, 5, 35, 35);
    EXPECT_EQ(c.Pixel(5, 5), clRed);
    EXPECT_EQ(c.Pixel(20, 20), clBlue);
    EXPECT_EQ(c.Pixel(7, 20), clBlue);
}

TEST(CanvasImagem, PixelsDasPrimitivasLongeDasBordas) {
    AplicacaoDeTeste();
    const Cor fundo = clGray;
    {
        // A line leaves out its last pixel; a rectangle covers its box less the right column
        // and the bottom row.
        CanvasImagem c(40, 40, fundo);
        c.MoveTo(5, 3);
        c.LineTo(15, 3);
        EXPECT_EQ(c.Pixel(5, 3), clBlack);
        EXPECT_EQ(c.Pixel(14, 3), clBlack);
        EXPECT_EQ(c.Pixel(15, 3), fundo);
        EXPECT_EQ(c.PenPos(), (Ponto{15, 3}));
        c.Brush.Color(clYellow);
        c.Rectangle(10, 10, 20, 20);
        EXPECT_EQ(CaixaAlterada(c, fundo), (Retangulo{5, 3, 20, 20}));
        EXPECT_EQ(c.Pixel(10, 10), clBlack);
        EXPECT_EQ(c.Pixel(19, 19), clBlack);
        EXPECT_EQ(c.Pixel(15, 15), clYellow);
        EXPECT_EQ(c.Pixel(20, 15), fundo);
    }
    {
        // Ellipse: inside its box, touching the middle of each side.
        CanvasImagem c(40, 40, fundo);
        c.Brush.Color(clLime);
        c.Ellipse(10, 5, 31, 26);
        EXPECT_EQ(CaixaAlterada(c, fundo), (Retangulo{10, 5, 31, 26}));
        EXPECT_EQ(c.Pixel(20, 5), clBlack);
        EXPECT_EQ(c.Pixel(30, 15), clBlack);
        EXPECT_EQ(c.Pixel(20, 15), clLime);
        EXPECT_EQ(c.Pixel(11, 6), fundo); // corner of the box, outside the ellipse
    }
    {
        // Arcs run counter-clockwise from the first ray to the second.
        CanvasImagem c(41, 41, fundo);
        c.Brush.Color(clLime);
        c.Pie(0, 0, 41, 41, 41, 20, 20, 0); // from the right to the top
        EXPECT_EQ(c.Pixel(28, 12), clLime);
        EXPECT_EQ(c.Pixel(12, 12), fundo);
        EXPECT_EQ(c.Pixel(28, 28), fundo);
        c.Arc(0, 0, 41, 41, 20, 0, 41, 20); // from the top round the left and bottom to the right
        EXPECT_EQ(c.Pixel(0, 20), clBlack);
        EXPECT_EQ(c.Pixel(20, 40), clBlack);
    }
    {
        // Broken styles: a dash of 18 pixels, then a gap of 6; a dot of 3, a gap of 3.
        CanvasImagem c(60, 10, fundo);
        c.Pen.Style = EstiloCaneta::Dash;
        c.MoveTo(0, 2);
        c.LineTo(60, 2);
        EXPECT_EQ(c.Pixel(17, 2), clBlack);
        EXPECT_EQ(c.Pixel(18, 2), fundo);
        EXPECT_EQ(c.Pixel(23, 2), fundo);
        EXPECT_EQ(c.Pixel(24, 2), clBlack);
        c.Pen.Style = EstiloCaneta::Dot;
        c.MoveTo(0, 5);
        c.LineTo(60, 5);
        EXPECT_EQ(c.Pixel(2, 5), clBlack);
        EXPECT_EQ(c.Pixel(3, 5), fundo);
        EXPECT_EQ(c.Pixel(6, 5), clBlack);
        // A wide pen draws a broken style solid, as thick as its width.
        c.Pen.Width = 3;
        c.MoveTo(5, 8);
        c.LineTo(50, 8);
        for (int x = 5; x < 50; ++x)
            ASSERT_EQ(c.Pixel(x, 8), clBlack) << x;
        EXPECT_EQ(c.Pixel(20, 7), clBlack);
        EXPECT_EQ(c.Pixel(20, 9), clBlack);
        EXPECT_EQ(c.Pixel(20, 6), fundo);
        EXPECT_EQ(c.Pixel(20, 10), CorInvalida); // the picture ends at row 9
    }
    {
        // Clear pen: the brush alone; clear brush: the outline alone; hatch: lines over
        // what is there.
        CanvasImagem c(40, 40, fundo);
        c.Pen.Style = EstiloCaneta::Clear;
        c.Brush.Color(clRed);
        c.Rectangle(2, 2, 10, 10);
        EXPECT_EQ(c.Pixel(2, 2), clRed);
        c.Pen.Style = EstiloCaneta::Solid;
        c.Brush.Style(EstiloPincel::Clear);
        c.Rectangle(12, 2, 20, 10);
        EXPECT_EQ(c.Pixel(12, 2), clBlack);
        EXPECT_EQ(c.Pixel(15, 5), fundo);
        c.Brush.Style(EstiloPincel::Horizontal);
        c.Brush.Color(clBlue);
        c.FillRect({0, 16, 40, 40});
        int azuis = 0, fundos = 0;
        for (int y = 16; y < 40; ++y) {
            azuis += c.Pixel(20, y) == clBlue;
            fundos += c.Pixel(20, y) == fundo;
        }
        EXPECT_EQ(azuis, 3); // one line every 8 rows
        EXPECT_EQ(fundos, 21);
    }
}

TEST(CanvasImagem, ElipsesEArcosDeTamanhosEAngulosAlternados) {
    // Each figure comes from its own box and rays, whatever was drawn before it: sizes and
    // angles alternate, and the round twice over.
    AplicacaoDeTeste();
    const Cor fundo = clWhite;
    const Retangulo caixas[] = {{10, 5, 31, 26}, {5, 10, 36, 21}, {10, 5, 21, 36}, {2, 2, 9, 9}, {12, 7, 33, 28}};
    for (int volta = 0; volta < 2; ++volta)
        for (const Retangulo& k : caixas) {
            SCOPED_TRACE(testing::Message() << k.Left << "," << k.Top << "," << k.Right << "," << k.Bottom);
            CanvasImagem c(40, 40, fundo);
            c.Brush.Color(clLime);
            c.Ellipse(k.Left, k.Top, k.Right, k.Bottom);
            EXPECT_EQ(CaixaAlterada(c, fundo), k);
        }
    // One box, the quarter from the right to the top and then the one from the top to the left.
    for (int volta = 0; volta < 2; ++volta) {
        CanvasImagem a(41, 41, fundo), b(41, 41, fundo);
        a.Brush.Color(clLime);
        b.Brush.Color(clLime);
        a.Pie(0, 0, 41, 41, 41, 20, 20, 0);
        b.Pie(0, 0, 41, 41, 20, 0, 0, 20);
        EXPECT_EQ(a.Pixel(28, 12), clLime);
        EXPECT_EQ(a.Pixel(12, 12), fundo);
        EXPECT_EQ(b.Pixel(12, 12), clLime);
        EXPECT_EQ(b.Pixel(28, 12), fundo);
    }
}

TEST(CanvasImagem, CorDoPincelTornaSolidoUmPincelVazio) {
    Pincel p;
    p.Style(EstiloPincel::Clear);
    p.Color(clRed);
    EXPECT_EQ(p.Style(), EstiloPincel::Solid);
    p.Style(EstiloPincel::Cross);
    p.Color(clBlue);
    EXPECT_EQ(p.Style(), EstiloPincel::Cross); // only a clear brush changes

    AplicacaoDeTeste();
    CanvasImagem c(30, 30, clGray);
    c.Brush.Style(EstiloPincel::Clear);
    c.Rectangle(0, 0, 10, 10);
    EXPECT_EQ(c.Pixel(5, 5), clGray);
    c.Brush.Color(clYellow); // shapes after it are filled again
    c.Rectangle(10, 10, 20, 20);
    EXPECT_EQ(c.Pixel(15, 15), clYellow);
}

TEST(CanvasImagem, CopyRectEntreImagens) {
    AplicacaoDeTeste();
    CanvasImagem origem(20, 10);
    PreencherPadrao(origem);
    {
        // Same size: the pixels themselves.
        CanvasImagem destino(30, 30, clBlack);
        destino.CopyRect({5, 6, 15, 12}, origem, {2, 1, 12, 7});
        EXPECT_EQ(destino.Pixel(5, 6), origem.Pixel(2, 1));
        EXPECT_EQ(destino.Pixel(14, 11), origem.Pixel(11, 6));
        EXPECT_EQ(destino.Pixel(15, 11), clBlack);
        EXPECT_EQ(destino.Pixel(4, 6), clBlack);
    }
    {
        // One pixel wider and taller, as the view copies its buffer: every source pixel shows,
        // one column and one row twice.
        CanvasImagem destino(21, 11, clBlack);
        destino.CopyRect({0, 0, 21, 11}, origem, {0, 0, 20, 10});
        EXPECT_EQ(destino.Pixel(0, 0), origem.Pixel(0, 0));
        EXPECT_EQ(destino.Pixel(20, 10), origem.Pixel(19, 9));
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 21; ++x)
                ASSERT_EQ(destino.Pixel(x, y), origem.Pixel(x * 20 / 21, y * 10 / 11)) << x << "," << y;
    }
    {
        // A mirrored copy, and a copy cut by the clip and by the destination's edges.
        CanvasImagem destino(20, 10, clBlack);
        destino.CopyRect({20, 0, 0, 10}, origem, {0, 0, 20, 10});
        EXPECT_EQ(destino.Pixel(0, 3), origem.Pixel(19, 3));
        destino.Imagem().fill(Qt::black);
        destino.SetClipRect({0, 0, 5, 5});
        destino.CopyRect({-3, -3, 17, 7}, origem, {0, 0, 20, 10});
        EXPECT_EQ(destino.Pixel(0, 0), origem.Pixel(3, 3));
        EXPECT_EQ(destino.Pixel(4, 4), origem.Pixel(7, 7));
        EXPECT_EQ(destino.Pixel(5, 4), clBlack);
    }
    {
        // Overlapping copy within one picture reads the picture as it was.
        CanvasImagem c(20, 10);
        PreencherPadrao(c);
        const QImage antes = c.Imagem().copy();
        c.CopyRect({3, 0, 20, 10}, c, {0, 0, 17, 10});
        for (int x = 3; x < 20; ++x)
            ASSERT_EQ(c.Imagem().pixel(x, 4), antes.pixel(x - 3, 4)) << x;
    }
    {
        // Another picture format comes in as plain opaque colours.
        QImage argb(4, 4, QImage::Format_ARGB32);
        argb.fill(QColor(10, 20, 30, 0));
        CanvasImagem destino(4, 4);
        destino.CopyRect({0, 0, 4, 4}, argb, {0, 0, 4, 4});
        EXPECT_EQ(destino.Pixel(1, 1), CorDeRgb(10, 20, 30));
        EXPECT_TRUE(TodosOpacos(destino.Imagem()));
    }
}

TEST(CanvasImagem, RecorteECoordenadasDistantes) {
    AplicacaoDeTeste();
    CanvasImagem c(50, 50, clWhite);
    c.SetClipRect({10, 10, 20, 20});
    EXPECT_EQ(c.ClipRect(), (Retangulo{10, 10, 20, 20}));
    c.Brush.Color(clRed);
    c.Rectangle(0, 0, 50, 50);
    c.SetPixel(5, 5, clBlue);
    c.TextOut(0, 0, "Texto cortado");
    EXPECT_EQ(CaixaAlterada(c, clWhite), (Retangulo{10, 10, 20, 20}));
    c.RemoveClipRect();
    EXPECT_EQ(c.ClipRect(), (Retangulo{0, 0, 50, 50}));

    // Lines and shapes from far outside draw only what falls inside, and quickly.
    CanvasImagem d(50, 50, clWhite);
    d.MoveTo(-1000000000, -1000000000);
    d.LineTo(1000000000, 1000000000);
    EXPECT_EQ(d.Pixel(25, 25), clBlack);
    EXPECT_EQ(d.Pixel(25, 26), clWhite);
    d.Pen.Width = 4;
    d.Pen.Color = clRed;
    d.Pen.Mode = ModoCaneta::Xor;
    d.MoveTo(-2000000000, 40);
    d.LineTo(2000000000, 40);
    EXPECT_EQ(d.Pixel(10, 40), clAqua);
    EXPECT_EQ(d.Pixel(10, 38), clAqua); // an even width: two rows each side of the middle
    EXPECT_EQ(d.Pixel(10, 41), clAqua);
    EXPECT_EQ(d.Pixel(10, 42), clWhite);
    d.Pen.Mode = ModoCaneta::Copy;
    d.Brush.Color(clBlue);
    d.Ellipse(-900000000, -900000000, 900000000, 900000000);
    EXPECT_EQ(d.Pixel(5, 5), clBlue);
    EXPECT_EQ(d.Pixel(-1, 5), CorInvalida);
}

TEST(CanvasImagem, TextoAlinhadoERotacionado) {
    AplicacaoDeTeste();
    const Cor fundo = clWhite;
    auto caixa = [&](unsigned alinhamento, int orientacao) {
        CanvasImagem c(200, 200, fundo);
        c.Font.Name = "Arial";
        c.Font.Size = 12;
        c.Font.Color = clBlack;
        c.Font.Orientation = orientacao;
        c.Brush.Style(EstiloPincel::Clear);
        c.SetTextAlign(alinhamento);
        c.TextOut(100, 100, "Gráfico 123");
        return CaixaAlterada(c, fundo);
    };
    using namespace AlinhaTexto;
    const Retangulo esq = caixa(Left | Top, 0);
    ASSERT_FALSE(esq.Vazio());
    EXPECT_GE(esq.Left, 100);
    EXPECT_GE(esq.Top, 100);
    EXPECT_GT(esq.Width(), esq.Height());
    const Retangulo dir = caixa(Right | Bottom, 0);
    EXPECT_LE(dir.Right, 100);
    EXPECT_LE(dir.Bottom, 100);
    const Retangulo centro = caixa(Center | Baseline, 0);
    EXPECT_LT(centro.Left, 100);
    EXPECT_GT(centro.Right, 100);
    EXPECT_LT(centro.Top, 100);
    // Turned a quarter counter-clockwise: the text runs upwards from the point, its top to
    // the left of it.
    const Retangulo vertical = caixa(Left | Top, 900);
    EXPECT_GT(vertical.Height(), vertical.Width());
    EXPECT_LE(vertical.Bottom, 101);
    EXPECT_GE(vertical.Left, 100);
    EXPECT_NEAR(vertical.Height(), esq.Width(), 3);
    const Retangulo centrado = caixa(Center | Top, 900);
    EXPECT_LT(centrado.Top, 100);
    EXPECT_GT(centrado.Bottom, 100);

    // Metrics grow with the size; a solid brush paints the text's box, TextRect cuts to its box.
    CanvasImagem c(200, 60, fundo);
    c.Font.Size = 10;
    const Tamanho pequeno = c.TextExtent("Quelmar");
    c.Font.Size = 20;
    const Tamanho grande = c.TextExtent("Quelmar");
    EXPECT_GT(grande.cx, pequeno.cx);
    EXPECT_GT(grande.cy, pequeno.cy);
    EXPECT_EQ(c.TextWidth(""), 0);
    c.Font.Size = 10;
    c.Brush.Color(clYellow);
    c.TextOut(10, 10, "Ab");
    EXPECT_EQ(c.Pixel(10, 10), clYellow);
    c.TextRect({100, 0, 130, 20}, 100, 0, "Um texto muito mais largo que a caixa");
    EXPECT_EQ(CaixaAlterada(c, fundo).Right, 130);
    EXPECT_EQ(c.Pixel(130, 5), fundo);
}

// Unrotated texts set from their remembered pixels against every text drawn by Qt's painter
// with a font built for the one call: many fonts, sizes, styles and texts in turn on one
// canvas (so its remembered fonts and texts are reused and replaced), at positions inside,
// across and past the edges, under clip rectangles and boxes, in every alignment, with a
// clear, solid or hatch brush. The pictures must agree pixel for pixel after every text, and
// so must the measures.
TEST(CanvasImagem, TextosPorCarimboIguaisAosDoPintorPixelAPixel) {
    AplicacaoDeTeste();
    constexpr int L = 120, A = 90;
    CanvasImagem rapido(L, A);
    PreencherPadrao(rapido);
    QImage referencia = rapido.Imagem().copy();

    const char* nomes[] = {"Arial", "Times New Roman", "Courier New", "MS Sans Serif", "Nenhuma Fonte"};
    const int tamanhos[] = {5, 7, 8, 10, 13, 18, 30, 64};
    const unsigned estilos[] = {0,
                                EstiloFonte::Bold,
                                EstiloFonte::Italic,
                                EstiloFonte::Underline | EstiloFonte::StrikeOut,
                                EstiloFonte::Bold | EstiloFonte::Italic | EstiloFonte::Underline};
    const char* textos[] = {"12.50 kN/m", "-3.2", "Gráfico ÇÉ", "Wj_|ÿ", "", " ", "0", "ffi AV Ta"};
    const unsigned horizontais[] = {AlinhaTexto::Left, AlinhaTexto::Center, AlinhaTexto::Right};
    const unsigned verticais[] = {AlinhaTexto::Top, AlinhaTexto::Baseline, AlinhaTexto::Bottom};
    const Cor cores[] = {clBlack, clRed, clWindowText, CorDeRgb(1, 2, 3), clWhite};
    const std::optional<Retangulo> recortes[] = {
        std::nullopt, Retangulo{10, 8, 100, 70}, Retangulo{-20, 30, 50, 200}, Retangulo{60, 40, 61, 41},
        Retangulo{30, 30, 30, 60}};

    std::uint32_t semente = 12345;
    auto sorteio = [&](int n) {
        semente = semente * 1103515245u + 12345u;
        return static_cast<int>((semente >> 16) % static_cast<std::uint32_t>(n));
    };
    for (int i = 0; i < 1500; ++i) {
        Fonte f;
        f.Name = nomes[sorteio(5)];
        // A few fonts often, so that remembered ones come back; sometimes any other.
        f.Size = sorteio(3) ? tamanhos[sorteio(3) + 2] : tamanhos[sorteio(8)];
        f.Style = estilos[sorteio(5)];
        f.Color = cores[sorteio(5)];
        f.Orientation = sorteio(12) == 0 ? 900 : 0;
        const char* texto = textos[sorteio(8)];
        const unsigned alinhamento =
            horizontais[sorteio(3)] | verticais[sorteio(3)] | (sorteio(8) == 0 ? AlinhaTexto::UpdateCP : 0u);
        const int x = sorteio(L + 80) - 50, y = sorteio(A + 60) - 30;
        const std::optional<Retangulo> recorte = recortes[sorteio(5)];
        const int pincel = sorteio(3);
        const bool comCaixa = sorteio(4) == 0;
        const Retangulo caixa{x - 5, y - 3, x + sorteio(60) - 10, y + sorteio(25)};

        CanvasImagem pintor(referencia);
        pintor.TextosPorCarimbo(false);
        for (Canvas* c : {static_cast<Canvas*>(&rapido), static_cast<Canvas*>(&pintor)}) {
            c->Font = f;
            c->SetTextAlign(alinhamento);
            if (recorte) c->SetClipRect(*recorte);
            else c->RemoveClipRect();
            c->Brush.Style(EstiloPincel::Clear);
            if (pincel == 1) c->Brush.Color(clYellow);
            if (pincel == 2) {
                c->Brush.Color(clBlue);
                c->Brush.Style(EstiloPincel::Cross);
            }
            c->MoveTo(x, y);
            if (comCaixa) c->TextRect(caixa, x, y, texto);
            else c->TextOut(x, y, texto);
        }
        const std::string caso = "texto " + std::to_string(i) + " \"" + texto + "\" em " + f.Name + " " +
                                 std::to_string(f.Size) + " estilo " + std::to_string(f.Style) + " em (" +
                                 std::to_string(x) + ", " + std::to_string(y) + ")";
        EXPECT_EQ(rapido.TextExtent(texto), pintor.TextExtent(texto)) << caso;
        EXPECT_EQ(rapido.PenPos(), pintor.PenPos()) << caso;
        if (rapido.Imagem() != referencia) {
            ADD_FAILURE() << caso << ": os pixels diferem";
            break;
        }
    }
}

TEST(CanvasGravador, GravaAsPrimitivasComOEstadoEmVigor) {
    CanvasGravador g(640, 480);
    g.Pen.Color = clRed;
    g.Pen.Mode = ModoCaneta::NotXor;
    g.Pen.Style = EstiloCaneta::Dot;
    g.MoveTo(1, 2);
    g.LineTo(30, 40);
    g.LineTo(50, 40);
    const Ponto pl[] = {{0, 0}, {5, 5}, {9, 0}};
    g.Polyline(pl);
    EXPECT_EQ(g.PenPos(), (Ponto{50, 40})); // a polyline leaves the pen where it was
    g.Brush.Style(EstiloPincel::Clear);
    g.Rectangle(3, 4, 10, 12);
    g.Brush.Color(clSilver);
    g.Pie(0, 0, 10, 10, 10, 5, 5, 0);

    g.Font.Size = 8;
    g.Font.Orientation = 900;
    g.Font.Style = EstiloFonte::Bold;
    const unsigned anterior = g.SetTextAlign(AlinhaTexto::Center | AlinhaTexto::Baseline);
    EXPECT_EQ(anterior, AlinhaTexto::Left | AlinhaTexto::Top);
    g.TextOut(3, 120, "0,5");
    g.SetTextAlign(anterior);
    g.Font.Orientation = 0;
    g.SetClipRect({0, 0, 100, 100});
    g.TextRect({0, 0, 20, 10}, 1, 1, "Nó");
    g.SetPixel(7, 8, clBlue);
    CanvasGravador outro(20, 10);
    g.CopyRect({0, 0, 21, 11}, outro, {0, 0, 20, 10});

    const auto& p = g.Primitivas();
    ASSERT_EQ(p.size(), 9u);
    EXPECT_EQ(p[0].Tipo, TipoPrimitiva::Linha);
    EXPECT_EQ(p[0].Pontos, (std::vector<Ponto>{{1, 2}, {30, 40}}));
    EXPECT_EQ(p[0].Pen, (Caneta{clRed, 1, EstiloCaneta::Dot, ModoCaneta::NotXor}));
    EXPECT_EQ(p[1].Pontos, (std::vector<Ponto>{{30, 40}, {50, 40}}));
    EXPECT_EQ(p[2].Tipo, TipoPrimitiva::Polilinha);
    EXPECT_EQ(p[2].Pontos.size(), 3u);
    EXPECT_EQ(p[3].Tipo, TipoPrimitiva::Retangulo);
    EXPECT_EQ(p[3].Brush.Style(), EstiloPincel::Clear);
    EXPECT_EQ(p[4].Tipo, TipoPrimitiva::Pizza);
    EXPECT_EQ(p[4].Brush.Style(), EstiloPincel::Solid);
    EXPECT_EQ(p[4].Brush.Color(), clSilver);
    EXPECT_EQ(p[4].Pontos.size(), 4u);
    // The rotated text keeps its orientation and alignment.
    EXPECT_EQ(p[5].Tipo, TipoPrimitiva::Texto);
    EXPECT_EQ(p[5].Texto, "0,5");
    EXPECT_EQ(p[5].Pontos[0], (Ponto{3, 120}));
    EXPECT_EQ(p[5].Font.Orientation, 900);
    EXPECT_EQ(p[5].Font.Style, EstiloFonte::Bold);
    EXPECT_EQ(p[5].Alinhamento, AlinhaTexto::Center | AlinhaTexto::Baseline);
    EXPECT_FALSE(p[5].Recorte.has_value());
    EXPECT_EQ(p[6].Tipo, TipoPrimitiva::TextoRetangulo);
    EXPECT_EQ(p[6].Texto, "Nó");
    EXPECT_EQ(p[6].Caixa, (Retangulo{0, 0, 20, 10}));
    EXPECT_EQ(p[6].Recorte, (Retangulo{0, 0, 100, 100}));
    EXPECT_EQ(p[7].CorPixel, clBlue);
    EXPECT_EQ(g.Pixel(7, 8), clBlue);
    EXPECT_EQ(g.Pixel(8, 8), CorInvalida);
    EXPECT_EQ(p[8].Tipo, TipoPrimitiva::CopiaRetangulo);
    EXPECT_EQ(p[8].Caixa, (Retangulo{0, 0, 21, 11}));
    EXPECT_EQ(p[8].TamanhoOrigem, (Tamanho{20, 10}));
    EXPECT_EQ(g.DoTipo(TipoPrimitiva::Linha).size(), 2u);

    // The fixed metrics rule; a text that moves the pen position.
    g.Font.Style = 0;
    g.Font.Size = 9; // 12 pixels at 96 ppi
    EXPECT_EQ(g.Font.Height(96), -12);
    EXPECT_EQ(g.TextExtent("abcd"), (Tamanho{24, 15}));
    g.SetTextAlign(AlinhaTexto::UpdateCP);
    g.MoveTo(10, 10);
    g.TextOut(0, 0, "abc");
    EXPECT_EQ(g.Primitivas().back().Pontos[0], (Ponto{10, 10}));
    EXPECT_EQ(g.PenPos(), (Ponto{28, 10}));
    g.Limpar();
    EXPECT_TRUE(g.Primitivas().empty());
}

TEST(Fonte, AlturaSegueOsPixelsPorPolegadaDoDispositivo) {
    Fonte f;
    f.Size = 8;
    EXPECT_EQ(f.Height(96), -11);
    EXPECT_EQ(f.Height(600), -67);
    f.SetHeight(-16, 96);
    EXPECT_EQ(f.Size, 12);
    const Fonte g = FonteDeDados(DadosDeFonte(Fonte{"Courier New", 10, clRed, EstiloFonte::Italic, 0}));
    EXPECT_EQ(g, (Fonte{"Courier New", 10, clRed, EstiloFonte::Italic, 0}));
}

TEST(CanvasImpressora, PdfSemTelaProduzArquivoCompleto) {
    AplicacaoDeTeste();
    EXPECT_TRUE(SemTela());
    const auto pasta = PastaTemporaria("pdf");
    const std::string caminho = CaminhoAnsi(pasta / "Impressão.pdf");
    {
        auto c = CanvasImpressora::ParaPdf(caminho, 300);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->PixelsPerInch(), 300);
        EXPECT_NEAR(c->LarguraPagina(), 2480, 2); // A4 at 300 ppi
        c->Font.Size = 10;
        EXPECT_GT(c->TextWidth("Gerado por Quelmar3D"), 0);
        c->Pen.Color = clBlue;
        c->Pen.Style = EstiloCaneta::Dash;
        c->MoveTo(100, 100);
        c->LineTo(2000, 1500);
        c->Brush.Color(clSilver);
        c->Rectangle(100, 1600, 900, 2000);
        c->Brush.Style(EstiloPincel::DiagCross);
        c->Ellipse(1000, 1600, 1800, 2000);
        c->Font.Orientation = 900;
        c->SetTextAlign(AlinhaTexto::Center | AlinhaTexto::Baseline);
        c->TextOut(200, 1200, "Esforço normal");
        CanvasImagem img(40, 30, clRed);
        c->CopyRect({100, 2100, 500, 2400}, img, {0, 0, 40, 30});
        EXPECT_EQ(c->Pixel(10, 10), CorInvalida);
        // Nothing is in place until the document ends.
        EXPECT_FALSE(ArquivoExiste(caminho));
        EXPECT_TRUE(c->NovaPagina());
        c->TextOut(100, 100, "Página 2");
        EXPECT_TRUE(c->Finalizar());
    }
    std::string conteudo;
    ASSERT_TRUE(LerArquivoInteiro(caminho, conteudo));
    EXPECT_GT(conteudo.size(), 1000u);
    EXPECT_EQ(conteudo.substr(0, 5), "%PDF-");
    EXPECT_NE(conteudo.find("%%EOF"), std::string::npos);

    // An abandoned document leaves the earlier file as it was and no temporary behind.
    {
        auto c = CanvasImpressora::ParaPdf(caminho);
        ASSERT_NE(c, nullptr);
        c->Rectangle(0, 0, 100, 100);
        c->Abortar();
        EXPECT_FALSE(c->Finalizar());
    }
    std::string depois;
    ASSERT_TRUE(LerArquivoInteiro(caminho, depois));
    EXPECT_EQ(depois, conteudo);
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(pasta), std::filesystem::directory_iterator()), 1);
    // A folder that does not exist gives no canvas.
    EXPECT_EQ(CanvasImpressora::ParaPdf(CaminhoAnsi(pasta / "nao" / "existe.pdf")), nullptr);
    std::filesystem::remove_all(pasta);
}

TEST(CaixaDesenho, ImagemNaTelaEEventosDoMouse) {
    AplicacaoDeTeste();
    CaixaDesenho caixa;
    int largura = 0, altura = 0, pinturas = 0;
    caixa.AoRedimensionar = [&](int l, int a) {
        largura = l;
        altura = a;
    };
    caixa.AoPintar = [&] {
        ++pinturas;
        // Drawing while painting must not ask for another paint without end.
        caixa.CanvasTela().Brush.Color(clBlue);
        caixa.CanvasTela().FillRect({0, 0, 10, 10});
    };
    caixa.resize(120, 80);
    caixa.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(largura, 120);
    EXPECT_EQ(altura, 80);
    EXPECT_EQ(caixa.Imagem().size(), QSize(120, 80));

    // What the view copies into the box's canvas is what the box shows.
    CanvasImagem buffer(120, 80, clGreen);
    buffer.Pen.Color = clRed;
    buffer.MoveTo(0, 40);
    buffer.LineTo(120, 40);
    caixa.CanvasTela().CopyRect({0, 0, 120, 80}, buffer, {0, 0, 120, 80});
    const QImage mostrada = caixa.grab().toImage();
    EXPECT_EQ(QColor(mostrada.pixel(60, 40)), QColor(Qt::red));
    EXPECT_EQ(QColor(mostrada.pixel(60, 20)), QColor(0, 128, 0));
    EXPECT_EQ(QColor(mostrada.pixel(5, 5)), QColor(Qt::blue));
    const int pinturasDepois = pinturas;
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_LE(pinturas - pinturasDepois, 1);

    struct Evento {
        std::string tipo;
        BotaoMouse botao;
        unsigned shift;
        int x, y, delta;
    };
    std::vector<Evento> eventos;
    caixa.AoPressionar = [&](BotaoMouse b, unsigned s, int x, int y) {
        eventos.push_back({"press", b, s, x, y, 0});
    };
    caixa.AoSoltar = [&](BotaoMouse b, unsigned s, int x, int y) {
        eventos.push_back({"solta", b, s, x, y, 0});
    };
    caixa.AoMover = [&](unsigned s, int x, int y) {
        eventos.push_back({"move", BotaoMouse::Esquerdo, s, x, y, 0});
    };
    caixa.AoRolar = [&](unsigned s, int d, int x, int y) {
        eventos.push_back({"rola", BotaoMouse::Esquerdo, s, x, y, d});
    };
    const QPointF p(12.7, 34.2);
    QMouseEvent press(QEvent::MouseButtonPress, p, caixa.mapToGlobal(p), Qt::RightButton, Qt::RightButton,
                      Qt::ShiftModifier);
    QCoreApplication::sendEvent(&caixa, &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 30), caixa.mapToGlobal(QPointF(20, 30)), Qt::NoButton,
                     Qt::RightButton, Qt::ControlModifier);
    QCoreApplication::sendEvent(&caixa, &move);
    QMouseEvent solta(QEvent::MouseButtonRelease, QPointF(20, 30), caixa.mapToGlobal(QPointF(20, 30)),
                      Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&caixa, &solta);
    QWheelEvent roda(QPointF(50, 60), caixa.mapToGlobal(QPointF(50, 60)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::AltModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&caixa, &roda);

    ASSERT_EQ(eventos.size(), 4u);
    EXPECT_EQ(eventos[0].tipo, "press");
    EXPECT_EQ(eventos[0].botao, BotaoMouse::Direito);
    EXPECT_EQ(eventos[0].shift, EstadoShift::Shift | EstadoShift::Right);
    EXPECT_EQ(eventos[0].x, 12);
    EXPECT_EQ(eventos[0].y, 34);
    EXPECT_EQ(eventos[1].tipo, "move");
    EXPECT_EQ(eventos[1].shift, EstadoShift::Ctrl | EstadoShift::Right);
    EXPECT_EQ(eventos[2].tipo, "solta");
    EXPECT_EQ(eventos[2].shift, 0u);
    EXPECT_EQ(eventos[3].tipo, "rola");
    EXPECT_EQ(eventos[3].delta, -120);
    EXPECT_EQ(eventos[3].shift, EstadoShift::Alt);
    EXPECT_EQ(eventos[3].x, 50);

    // Growing keeps the picture at the top left and fills the rest with the background.
    caixa.DefinirCorFundo(clYellow);
    caixa.resize(150, 90);
    QCoreApplication::processEvents();
    EXPECT_EQ(caixa.CanvasTela().Pixel(60, 40), clRed);
    EXPECT_EQ(caixa.CanvasTela().Pixel(140, 85), clYellow);
}
