// The scenes the view draws are the pictures the frozen copy of the image canvas's rasterizer
// draws (tests/platform/CanvasReferencia.h), pixel for pixel: the canvas's fast paths for the
// small figures of a large model change no pixel of a real scene.
#include "Gfx3DTeste.h"

#include <QImage>

#include <filesystem>
#include <memory>
#include <string>

#include "CanvasImagem.h"
#include "platform/CanvasReferencia.h"

namespace {

class DesenhoReferenciaTeste : public Gfx3DTeste {};

} // namespace

// The sample project on the geometry, loads and design pages, from zoomed out (bars of a few
// pixels, markers touching) to zoomed in past the drawing's edges, with a selection, the
// highlighted node and bar, the release and semi-rigid marks and the supports.
TEST_F(DesenhoReferenciaTeste, CenasDaAmostraIguaisAsDaReferenciaPixelAPixel) {
    AplicacaoDeTeste();
    const std::string projeto = raiz + "/portico.bw3";
    std::filesystem::copy_file(QM_EXAMPLES_DIR "/portico.bw3", projeto);
    auto vista = std::make_unique<CGfx3D>(0, 0, -256, nullptr);
    CGfx3D& g = *vista;
    std::string caminho = projeto;
    ASSERT_EQ(g.AbrirArquivo(caminho, 1), 0);
    g.LerConfiguracao(raiz + "/sem_configuracao.cfg"); // the default colours
    g.DesenhoAtivo = 1;
    g.Redimensionar(0, 640, 0, 480);
    g.CentralizarOrigem();
    g.Exibir->Proj = 3;
    g.ComandoVista("VISTA_3D");
    g.ProjetarModelo();
    g.ZoomExtensao();

    CGeometria& geo = g.Modelo->Geometria;
    for (int i = 0; i < geo.Barras.Count(); i += 3)
        geo.Barras.Barra(i)->Selecionado = true;
    for (int i = 0; i < geo.Nos.Count(); i += 4)
        geo.Nos.Item(i)->Selecionado = true;
    if (geo.Barras.Count() > 2) {
        geo.Barras.Barra(1)->Liberacoes[5] = true;
        geo.Barras.Barra(2)->SemiRigidezFinal = 0.5f;
    }
    g.Exibir->NoSaliente = 1;
    g.Exibir->BarraSaliente = 2;
    g.Exibir->Descontinuidades = 1;
    g.Exibir->NosSR = 1;
    g.Exibir->Vinculos = 1;

    QImage imagemA(640, 480, QImage::Format_RGB32), imagemB(640, 480, QImage::Format_RGB32);
    plat::CanvasImagem canvas(imagemA);
    referencia::CanvasReferencia copia(imagemB);
    // The view draws on its own buffer again once the two canvases are gone.
    struct Devolver {
        CGfx3D& v;
        plat::Canvas* buffer;
        ~Devolver() { v.CanvasBuffer = buffer; }
    } devolver{g, g.CanvasBuffer};

    // Each zoom from the one before (a factor below 1 draws larger): the whole frame, in past
    // the drawing's edges, out to bars of a few pixels and further.
    for (const float fator : {1.0f, 0.4f, 25.0f, 5.0f}) {
        g.ZoomPonto(320, 240, fator);
        for (const int pagina :
             {CGfx3D::PaginaGeometria, CGfx3D::PaginaAcoes, CGfx3D::PaginaDimensionamento}) {
            SCOPED_TRACE(testing::Message() << "zoom " << g.Escala << ", pagina " << pagina);
            g.Pagina = static_cast<std::uint8_t>(pagina);
            g.ProjetarModelo();
            for (plat::Canvas* c :
                 {static_cast<plat::Canvas*>(&canvas), static_cast<plat::Canvas*>(&copia)}) {
                g.CanvasBuffer = c;
                c->RemoveClipRect();
                c->Brush.Color(plat::clWhite);
                c->FillRect({0, 0, 640, 480});
                g.DesenharCena();
            }
            int desenhados = 0, diferentes = 0;
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 640; ++x) {
                    desenhados += imagemB.pixel(x, y) != 0xFFFFFFFFu;
                    diferentes += imagemA.pixel(x, y) != imagemB.pixel(x, y);
                }
            EXPECT_GT(desenhados, 200);
            EXPECT_EQ(diferentes, 0) << "of " << desenhados;
        }
    }
}
