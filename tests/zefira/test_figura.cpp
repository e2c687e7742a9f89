// The building figure rendered headless through the off-screen GL panel, its label fonts and
// text measuring, the mouse and wheel limits, and the camera animation stepped by its timer.
#include "CanvasImpressora.h"
#include "DiagramasCoef.h"
#include "FRA_FiguraOGL.h"
#include "F_PressaoDin.h"
#include "OpenGLPanel.h"
#include "PastaTemporaria.h"
#include "ThreadAnimator.h"
#include "ZefiraTeste.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

using namespace zefira;
using namespace zefira_teste;

namespace {

namespace fs = std::filesystem;

// Colours of the scene, as the panel renders them.
bool Ceu(QRgb p) {
    return std::abs(qRed(p) - 155) < 6 && std::abs(qGreen(p) - 222) < 6 && std::abs(qBlue(p) - 240) < 6;
}
bool Chao(QRgb p) {
    return qRed(p) < 10 && std::abs(qGreen(p) - 128) < 6 && qBlue(p) < 10;
}
// Walls are grey, roofs reddish, end faces white: neither sky nor ground nor arrow blue, nor
// the black of lines and labels.
bool Edificio(QRgb p) {
    return !Ceu(p) && !Chao(p) && !(qBlue(p) > qRed(p) + 40) && qGray(p) > 60;
}

// Widest run of building pixels on a row.
int Largura(const QImage& img, int y) {
    int melhor = 0, atual = 0;
    for (int x = 0; x < img.width(); ++x) {
        atual = Edificio(img.pixel(x, y)) ? atual + 1 : 0;
        melhor = std::max(melhor, atual);
    }
    return melhor;
}

class Figura : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(AplicacaoDeTeste(), nullptr);
        fra_ = std::make_unique<TfraOpenGL>();
        fra_->Inicializa();
        fra_->resize(400, 300);
        fra_->OpenGLPanel1->resize(400, 300);
    }
    void TearDown() override {
        fra_.reset();
        if (!pasta_.empty()) fs::remove_all(pasta_);
    }

    // Renders at the camera and keeps a PNG of it in the test's folder (and, when asked, where
    // ZEFIRA_FIGURAS points, for looking at).
    QImage Render(const char* nome) {
        const QImage img = fra_->OpenGLPanel1->Capturar();
        if (pasta_.empty()) pasta_ = CriarPastaTemporaria("zefira_figura");
        const fs::path png = pasta_ / (std::string(nome) + ".png");
        EXPECT_TRUE(img.save(QString::fromStdString(png.string()), "PNG"));
        EXPECT_FALSE(QImage(QString::fromStdString(png.string())).isNull());
        if (const char* d = std::getenv("ZEFIRA_FIGURAS"))
            img.save(QString::fromStdString((fs::path(d) / (std::string(nome) + ".png")).string()), "PNG");
        return img;
    }

    RoteiroUi roteiro_;
    std::unique_ptr<TfraOpenGL> fra_;
    fs::path pasta_;
};

TEST_F(Figura, EdificioAparecePelaLateralEPelaTestadaConformeOVento) {
    // Wind at 0° looks at the long wall (length a); wind at 90° at the end wall. The first
    // render sets the panel up, which puts the camera at its starting view.
    fra_->OpenGLPanel1->Capturar();
    fra_->DefineCamera(20, 0, -15, 1, 0);
    fra_->ItemDestacado = 23;
    const QImage a0 = Render("figura_0");
    ASSERT_FALSE(a0.isNull());
    ASSERT_EQ(a0.size(), QSize(400, 300));
    ASSERT_EQ(fra_->Fontes.size(), 1u) << "label font made at the first resize";
    EXPECT_TRUE(roteiro_.Mensagens().empty());

    fra_->DefineCamera(20, 90, -15, 1, 0);
    const QImage a90 = Render("figura_90");

    for (const QImage* img : {&a0, &a90}) {
        EXPECT_TRUE(Ceu(img->pixel(5, 5)));         // sky at the top
        int chao = 0; // ground below the middle
        for (int y = 150; y < 300; ++y)
            for (int x = 0; x < 400; ++x) chao += Chao(img->pixel(x, y));
        EXPECT_GT(chao, 10000);
        EXPECT_TRUE(Edificio(img->pixel(200, 100))); // the building in the middle
    }
    // The long side (6 units) is about 1.5 times as wide on screen as the end (4 units).
    const int w0 = Largura(a0, 100), w90 = Largura(a90, 100);
    EXPECT_GT(w0, 100);
    EXPECT_GT(w90, 60);
    EXPECT_GT(w0, w90 * 5 / 4);
    EXPECT_LT(w0, w90 * 2);
    // The two-slope roof: at 90° the gable's peak stands above the eaves in the middle column.
    int topo90 = 0, beiral90 = 0;
    for (int y = 0; y < 300 && !topo90; ++y)
        if (Edificio(a90.pixel(200, y))) topo90 = y;
    for (int y = 0; y < 300 && !beiral90; ++y)
        if (Edificio(a90.pixel(200 - w90 / 2 + 3, y))) beiral90 = y;
    EXPECT_LT(topo90, beiral90 - 10);
}

// From every camera the labels read as text: never seen from their back (mirrored) nor upside
// down, and a label the panel's edge would cut is drawn inside the panel.
TEST_F(Figura, RotulosLegiveisDeQualquerCameraEDentroDoPainel) {
    fra_->OpenGLPanel1->Capturar();
    ASSERT_EQ(fra_->Fontes.size(), 1u);
    fra_->ItemDestacado = 23; // every item at full strength
    int vistos = 0, movidos = 0;
    for (int tipo : {0, 1, 2})
        for (double elevacao : {6.0, 35.0, 64.0, 90.0})
            for (double azimute = 0; azimute < 360; azimute += 45)
                for (double distancia : {-15.0, -8.0}) {
                    fra_->TipoEdificacao = tipo;
                    fra_->DefineCamera(elevacao, azimute, distancia, 1, 0);
                    fra_->OpenGLPanel1->Capturar();
                    ASSERT_FALSE(fra_->RotulosDesenhados.empty());
                    for (const RotuloDesenhado& r : fra_->RotulosDesenhados) {
                        SCOPED_TRACE(r.Texto + " type " + std::to_string(tipo) + " elevation " +
                                     std::to_string(elevacao) + " azimuth " + std::to_string(azimute) +
                                     " distance " + std::to_string(distancia));
                        const bool aparece = r.Direita > 0 && r.Esquerda < 400 && r.Base > 0 && r.Topo < 300;
                        if (!aparece || r.AreaTela < 20) continue; // edge-on labels show no text
                        ++vistos;
                        EXPECT_FALSE(r.Espelhado);
                        EXPECT_FALSE(r.DeCabeca);
                        EXPECT_GE(r.Esquerda, -0.5);
                        EXPECT_LE(r.Direita, 400.5);
                        EXPECT_GE(r.Topo, -0.5);
                        EXPECT_LE(r.Base, 300.5);
                        movidos += r.Esquerda < 5 || r.Direita > 395 || r.Topo < 5 || r.Base > 295;
                    }
                }
    EXPECT_GT(vistos, 1000);
    EXPECT_GT(movidos, 0) << "no camera brought a label to the panel's edge";
    // From above, across the far slope of the two-slope roof: the pictures to look at.
    fra_->TipoEdificacao = 0;
    fra_->DefineCamera(64, 180, -10, 1, 0);
    Render("rotulos_telhado_de_cima");
    fra_->DefineCamera(35, 90, -8, 1, 0);
    Render("rotulos_perto");
}

TEST_F(Figura, TiposMudamOPerfilEOpacidadeZeroMostraSoOsPorticosDestacados) {
    fra_->OpenGLPanel1->Capturar();
    fra_->DefineCamera(20, 90, -15, 1, 0);
    std::vector<int> alturas;
    for (int tipo : {0, 3}) {
        fra_->TipoEdificacao = tipo;
        const QImage img = Render(tipo == 0 ? "tipo0" : "tipo3");
        int topo = 0;
        for (int y = 0; y < 300 && !topo; ++y)
            if (Edificio(img.pixel(200, y))) topo = y;
        alturas.push_back(topo);
    }
    EXPECT_LT(alturas[1] + 40, alturas[0]) << "the multi-storey building stands much higher";

    // See-through: the building vanishes; the frames (dark lines) show only when highlighted.
    fra_->TipoEdificacao = 0;
    fra_->DefineCamera(20, 60, -15, 0, 0);
    auto escuros = [](const QImage& img) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += qGray(img.pixel(x, y)) < 60;
        return n;
    };
    fra_->ItemDestacado = 20;
    const QImage comPorticos = Render("porticos");
    fra_->ItemDestacado = 0;
    const QImage semPorticos = Render("sem_porticos");
    EXPECT_FALSE(Edificio(semPorticos.pixel(200, 100)));
    EXPECT_GT(escuros(comPorticos), escuros(semPorticos) + 100);
}

TEST_F(Figura, FonteDeContornosMedeEDesenhaComoDiz) {
    fra_->OpenGLPanel1->Capturar();
    ASSERT_EQ(fra_->Fontes.size(), 1u);
    TOpenGLPanel& p = *fra_->OpenGLPanel1;
    const OpenGLFont3D* f = fra_->Fontes[0].get();
    ASSERT_EQ(f->FirstGlyph, 32);
    ASSERT_EQ(f->NumGlyphs, 192);
    const MetricaGlifo& A = f->Metrics['A' - 32];
    const MetricaGlifo& B = f->Metrics['B' - 32];
    EXPECT_GT(A.gmfCellIncX, 0.4f); // em units: a capital is about two thirds of the height
    EXPECT_LT(A.gmfCellIncX, 1.0f);
    struct Caso {
        const char* texto;
        double largura, altura, profundidade;
    } casos[] = {
        {"", 0, 0, 0},
        {"AB", A.gmfCellIncX + B.gmfBlackBoxX, A.gmfCellIncY + B.gmfBlackBoxY, 1},
        {"A\x01", 0, 0, 0}, // a character outside the font: all three 0
    };
    for (const Caso& c : casos) {
        double w = -1, h = -1, d = -1;
        p.Get3DTextSize(f, c.texto, &w, &h, &d);
        EXPECT_NEAR(w, c.largura, 1e-6) << c.texto;
        EXPECT_NEAR(h, c.altura, 1e-6) << c.texto;
        EXPECT_NEAR(d, c.profundidade, 1e-6) << c.texto;
    }
    // One character is not measured: the outputs keep what they held.
    double w = 7, h = 8, d = 9;
    p.Get3DTextSize(f, "A", &w, &h, &d);
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 8);
    EXPECT_EQ(d, 9);
}

TEST_F(Figura, ArrastoEERodaFicamNosLimites) {
    TfraOpenGL& f = *fra_;
    f.DefineCamera(30, 45, -15, 1, 0);
    f.OpenGLPanel1MouseDown(100, 100);
    f.OpenGLPanel1MouseMove(Qt::LeftButton, 100, -1000);
    EXPECT_EQ(f.Elevacao, 6);
    f.OpenGLPanel1MouseMove(Qt::LeftButton, 100, 1000);
    EXPECT_EQ(f.Elevacao, 90);
    f.OpenGLPanel1MouseMove(Qt::LeftButton, 500, 100); // one panel width: a whole turn
    EXPECT_DOUBLE_EQ(f.Azimute, 45);
    f.OpenGLPanel1MouseMove(Qt::LeftButton, 100 + 320 * 400 / 360, 100);
    EXPECT_NEAR(f.Azimute, 5, 1); // 365 becomes 5
    f.OpenGLPanel1MouseMove(Qt::LeftButton, 100 - 55 * 400 / 360, 100);
    EXPECT_NEAR(f.Azimute, 350, 1); // -10 becomes 350
    f.OpenGLPanel1MouseMove(Qt::RightButton, 0, 90);
    EXPECT_DOUBLE_EQ(f.Altura, 1.0);

    for (int i = 0; i < 23; ++i) f.FrameMouseWheel(-120);
    EXPECT_DOUBLE_EQ(f.Distancia, -30);
    for (int i = 0; i < 100; ++i) f.FrameMouseWheel(120);
    EXPECT_DOUBLE_EQ(f.Distancia, -6);
}

TEST(OpenGLPanel, BitsDeGdiEBufferDuploSeExcluem) {
    ASSERT_NE(AplicacaoDeTeste(), nullptr);
    TOpenGLPanel p;
    const std::uint16_t base = f_PFD_DRAW_TO_WINDOW | f_PFD_SUPPORT_OPENGL;
    EXPECT_EQ(p.PFDFlags(), base | f_PFD_DOUBLEBUFFER);
    p.SetPFDFlags(base | f_PFD_DOUBLEBUFFER | f_PFD_SUPPORT_GDI); // both: the old one goes
    EXPECT_EQ(p.PFDFlags(), base | f_PFD_SUPPORT_GDI);
    p.SetPFDFlags(base); // neither: the one not held before comes
    EXPECT_EQ(p.PFDFlags(), base | f_PFD_DOUBLEBUFFER);
}

TEST(OpenGLPanel, FalhaDoContextoEAvisadaUmaVezEAPinturaPara) {
    ASSERT_NE(AplicacaoDeTeste(), nullptr);
    RoteiroUi roteiro;
    TOpenGLPanel p;
    int pinturas = 0;
    p.OnPaint = [&](TOpenGLPanel*) { ++pinturas; };
    // No context yet: making it current fails, and says so once however often it is tried.
    EXPECT_FALSE(p.MakeOpenGLPanelCurrent());
    EXPECT_FALSE(p.MakeOpenGLPanelCurrent());
    EXPECT_TRUE(p.Capturar().isNull());
    p.repaint();
    EXPECT_EQ(pinturas, 0);
    EXPECT_TRUE(p.Falhou());
    ASSERT_EQ(roteiro.Mensagens().size(), 1u);
    EXPECT_EQ(roteiro.Mensagens()[0].rfind("wglMakeCurrent:", 0), 0u);
}

TEST_F(Figura, FonteDosRotulosTemTentativasContadas) {
    // Without a current context no font can be made: each resize spends one attempt, and once
    // they are gone the figure stops asking and draws without labels.
    for (int i = 0; i < 10; ++i) fra_->OpenGLPanel1Resize();
    EXPECT_TRUE(fra_->Fontes.empty());
    EXPECT_EQ(fra_->TentativasFonte, 0);
    const QImage img = fra_->OpenGLPanel1->Capturar();
    ASSERT_FALSE(img.isNull());
    EXPECT_TRUE(fra_->Fontes.empty());
    EXPECT_TRUE(roteiro_.Mensagens().empty());
}

TEST(DiagramasAssistente, DesenhaOsCoeficientesQueCalculou) {
    ASSERT_NE(AplicacaoDeTeste(), nullptr);
    RoteiroUi roteiro;
    TFrm_PDin f;
    Digitar(f, "txtDimA", "30");
    Digitar(f, "txtDimB", "10");
    Digitar(f, "txtDimH", "4");
    Digitar(f, "txtDimTeta", "10");
    f.CalculaCpeParedes();
    QImage esperado;
    DesenhaCpeParedes0(esperado, f.CeParede[0], f.CeParede[1], f.CeParede[2], f.CeParede[3], f.CeParede[4]);
    EXPECT_EQ(f.imgCpePar0->pixmap().toImage().convertToFormat(QImage::Format_RGB32), esperado);
    EXPECT_EQ(f.imgCpePar90->pixmap().size(), QSize(273, 289));
    f.CalculaCpeTelhado();
    DesenhaCpeTelhado(esperado, 0, 0, {f.CeTelhado0, f.CeTelhado0, f.CeTelhado[3], f.CeTelhado[3], f.CeTelhado[4], f.CeTelhado[4]});
    EXPECT_EQ(f.imgCpeTelha0->pixmap().toImage().convertToFormat(QImage::Format_RGB32), esperado);
    EXPECT_EQ(f.imgCpeTelhaCpeMed->pixmap().size(), QSize(201, 257));
}

TEST_F(Figura, ForcaDosItensPeloDestaque) {
    struct Caso {
        int destaque, item;
        double alfa;
    } casos[] = {{0, 0, 1}, {0, 4, 0.2}, {0, 20, 0.2}, {23, 12, 1}, {22, 0, 0.1}, {20, 20, 1}};
    for (const Caso& c : casos) {
        fra_->ItemDestacado = c.destaque;
        EXPECT_DOUBLE_EQ(fra_->AlfaItem(c.item), c.alfa) << c.destaque << " " << c.item;
    }
}

TEST(OpenGLPanel, FonteDeBitmapEExtensoesNoContexto) {
    ASSERT_NE(AplicacaoDeTeste(), nullptr);
    RoteiroUi roteiro;
    TOpenGLPanel p;
    p.resize(64, 64);
    std::unique_ptr<OpenGLFont2D> fonte;
    bool achou = false, prefixo = true, feita = false;
    p.OnPaint = [&](TOpenGLPanel* painel) {
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(12);
        fonte = painel->Create2DFont(f, 32, 96);
        feita = fonte && fonte->NumGlyphs == 96 && fonte->ListBase > 0;
        achou = painel->QueryOpenGLExtention("GL_ARB_multitexture");
        prefixo = painel->QueryOpenGLExtention("GL_ARB_multi");
        fonte.reset(); // its lists go while the context is current
    };
    EXPECT_FALSE(p.Capturar().isNull());
    EXPECT_TRUE(feita);
    EXPECT_TRUE(achou);
    EXPECT_FALSE(prefixo) << "names are matched whole";
    EXPECT_TRUE(roteiro.Mensagens().empty());
    // outside the context no font can be made
    QFont f(QStringLiteral("Arial"));
    EXPECT_EQ(p.Create2DFont(f, 32, 96), nullptr);
}

TEST(OpenGLPanel, AreaImpressaoPorEscala) {
    struct Caso {
        EscalaImpressao escala;
        int ppi, largura, altura, pagW, pagH;
        plat::Retangulo esperado;
        int ppiDepois;
    } casos[] = {
        {EscalaImpressao::pglNone, 96, 400, 300, 4960, 7016, {108, 108, 508, 408}, 96},
        {EscalaImpressao::pglProportional, 96, 400, 300, 4960, 7016, {108, 108, 2608, 1983}, 96},
        {EscalaImpressao::pglProportional, 0, 400, 300, 4960, 7016, {108, 108, 2608, 1983}, 96},
        {EscalaImpressao::pglPrintToFit, 96, 400, 300, 4960, 7016, {108, 108, 4852, 3408}, 96},
        {EscalaImpressao::pglPrintToFit, 96, 400, 300, 7016, 4960, {108, 108, 6108, 4852}, 96},
        // larger than the page: shrunk to fit rather than printed at size 0
        {EscalaImpressao::pglPrintToFit, 96, 6000, 5000, 4960, 7016, {108, 108, 4852, 4061}, 96},
    };
    for (const Caso& c : casos) {
        int ppi = c.ppi;
        EXPECT_EQ(AreaImpressao(c.escala, ppi, c.largura, c.altura, c.pagW, c.pagH, 600), c.esperado)
            << static_cast<int>(c.escala) << " " << c.largura;
        EXPECT_EQ(ppi, c.ppiDepois);
    }
}

TEST_F(Figura, ImprimeEGravaAFigura) {
    if (pasta_.empty()) pasta_ = CriarPastaTemporaria("zefira_figura");
    const fs::path pdf = pasta_ / "figura.pdf", bmp = pasta_ / "figura.bmp";
    auto impressora = plat::CanvasImpressora::ParaPdf(pdf.string());
    ASSERT_NE(impressora, nullptr);
    EXPECT_TRUE(fra_->OpenGLPanel1->PrintOpenGLPanel(*impressora));
    EXPECT_GT(fs::file_size(pdf), 1000u);
    EXPECT_TRUE(fra_->OpenGLPanel1->SaveOpenGLPanelToFile(bmp.string()));
    const QImage lida(QString::fromStdString(bmp.string()));
    EXPECT_EQ(lida.size(), QSize(400, 300));
}

// Names are Windows-1252 in memory: the file lands under the name the user typed and is read back.
TEST_F(Figura, BmpComNomeAcentuadoGravaELeNoNomeDoUsuario) {
    if (pasta_.empty()) pasta_ = CriarPastaTemporaria("zefira_figura");
    const std::string nome = pasta_.string() + "/Galpão.bmp";
    ASSERT_TRUE(fra_->OpenGLPanel1->SaveOpenGLPanelToFile(nome));
    EXPECT_TRUE(fs::exists(pasta_ / u8"Galpão.bmp"));
    const auto textura = TOpenGLPanel::LoadBMPTexture(nome, false);
    ASSERT_NE(textura, nullptr);
    EXPECT_EQ(textura->Width, 400);
    EXPECT_EQ(textura->Height, 300);
}

// ------------------------------------------------------------------ camera animation

// Runs the event loop until the slot is cleared (at most a few seconds).
void EsperarFim(CThreadAnimator*& slot) {
    QElapsedTimer t;
    t.start();
    while (slot && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(Animador, PassosInterpolamAteChegarPertoDoAlvo) {
    ASSERT_NE(AplicacaoDeTeste(), nullptr);
    struct Caso {
        CameraFigura inicio, alvo;
        int passos;
        int esperados; // steps reported
    } casos[] = {
        {{30, 0, -15, 1, 0}, {30, 90, -15, 1, 0}, 25, 25},  // 3.6° a step: only the last is within 1
        {{30, 0, -15, 1, 0}, {30, 0, -15, 0, -2}, 25, 1},   // opacity and height are not compared
        {{30, 0, -15, 1, 0}, {30, 10, -15, 1, 0}, 5, 5},    // 2° a step: 8° after four is still 2 away
        {{30, 0, -15, 1, 0}, {90, 0, -15, 1, 0}, 0, 0},     // no steps: ends at once
    };
    for (const Caso& c : casos) {
        std::vector<CameraFigura> vistos;
        CThreadAnimator* slot = nullptr;
        QObject dono;
        auto* a = new CThreadAnimator(&dono, c.inicio, c.alvo, c.passos, 1,
                                      [&](const CameraFigura& cam) { vistos.push_back(cam); }, &slot);
        EXPECT_EQ(slot, a);
        EXPECT_TRUE(vistos.empty()) << "the steps come from the timer, not from the constructor";
        EsperarFim(slot);
        EXPECT_EQ(slot, nullptr);
        ASSERT_EQ(static_cast<int>(vistos.size()), c.esperados);
        for (int i = 0; i < c.esperados; ++i) {
            const double f = (i + 1.0) / c.passos;
            EXPECT_NEAR(vistos[i].Azimute, c.inicio.Azimute + f * (c.alvo.Azimute - c.inicio.Azimute), 1e-9);
            EXPECT_NEAR(vistos[i].Opacidade, c.inicio.Opacidade + f * (c.alvo.Opacidade - c.inicio.Opacidade), 1e-9);
        }
    }
}

TEST(Animador, AssistenteViraPeloCaminhoCurtoEIgnoraAlvoDuranteOGiro) {
    ASSERT_NE(AplicacaoDeTeste(), nullptr);
    RoteiroUi roteiro;
    TFrm_PDin f;
    f.IntervaloAnimacao = 1;
    f.fraFiguraDim->DefineCamera(30, 350, -15, 1, 0);
    std::vector<double> azimutes;
    f.AnimaFigura(30, 0, -15, 1, 0, 5);
    ASSERT_NE(f.Animador, nullptr);
    // a second target while it turns: dropped, but the highlight follows
    f.AnimaFigura(90, 90, -20, 1, 0, 0);
    EXPECT_EQ(f.fraFiguraDim->ItemDestacado, 0);
    EXPECT_EQ(f.Figura.Destaque, 0);
    QElapsedTimer t;
    t.start();
    while (f.Animador && t.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        azimutes.push_back(f.fraFiguraDim->Azimute);
    }
    EXPECT_EQ(f.Animador, nullptr);
    // 350 -> 360 forward, not 350 degrees back
    EXPECT_NEAR(f.fraFiguraDim->Azimute, 0, 1);
    for (double a : azimutes) EXPECT_LE(std::fabs(a), 10.0 + 1e-9) << a;
    EXPECT_DOUBLE_EQ(f.fraFiguraDim->Elevacao, 30);
    EXPECT_DOUBLE_EQ(f.fraFiguraDim->Distancia, -15);
}

} // namespace
