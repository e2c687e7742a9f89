// The preferences form: its rules on the page records, the round trip of what it stores
// through the settings file the program writes and reads, and the units question of the
// main window's preferences command.
#include "JanelaTeste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "Arquivos.h"
#include "C_Carga.h"
#include "C_Gfx3D.h"
#include "ContextoGlobal.h"
#include "F_Configuracao.h"
#include "Ini.h"
#include "U_unidades.h"
#include "FormularioQt.h"

namespace {

class Preferencias : public JanelaTeste {
protected:
    void TearDown() override {
        UnidadeComprimentoAtual = UNID_CM;
        UnidadeForcaAtual = UNID_KGF;
        JanelaTeste::TearDown();
    }
    // The rules bound to the main window's view, as the preferences command binds them.
    CConfiguracao Regras() {
        CConfiguracao r;
        CGfx3D& v = V();
        LigarOpcoesVista(v, r.OnDefinirOpcao, r.OnLerOpcao);
        r.Cores = &v;
        r.Modelo = &M();
        return r;
    }
    SPaginaGeral Geral() {
        SPaginaGeral p;
        EXPECT_TRUE(Regras().CarregarGeral(p, {"Arial", "DejaVu Sans", "Liberation Serif"}));
        return p;
    }
    SPaginaDiagramas Diagramas() {
        SPaginaDiagramas p;
        EXPECT_TRUE(Regras().CarregarDiagramas(p));
        return p;
    }
    // The main window is closed (it writes the settings) and opened again (it reads them).
    void Reabrir() {
        janela.reset();
        janela = std::make_unique<TFrm_Main>(false);
    }
    // "Preferências" with the units chosen and OK, then the answer to the units question when
    // one is given.
    void Preferir(int comprimento, int forca, std::optional<plat::Botao> resposta = std::nullopt) {
        ui.ResponderModal(plat::PassoDialogo([comprimento, forca](QDialog& d) {
            auto& c = static_cast<TFrm_Config&>(d);
            c.cbUC->setCurrentIndex(comprimento);
            c.cbUF->setCurrentIndex(forca);
            c.But_OK->click();
            return c.result() == QDialog::Accepted ? plat::IDOK : plat::IDCANCEL;
        }));
        if (resposta) ui.Responder(*resposta);
        janela->mnu_PreferenciasClick();
    }
};

TEST_F(Preferencias, WhatThePagesStoreComesBackThroughTheSettingsFile) {
    SPaginaGeral g = Geral();
    // Defaults of a first run.
    EXPECT_EQ(g.Flecha, "250");
    EXPECT_EQ(g.ADimMax, "0.8");
    EXPECT_EQ(g.AutoSaveTempo, "5");
    EXPECT_EQ(g.ItemComprimento, 1);
    EXPECT_EQ(g.ItemForca, 0);
    EXPECT_EQ(g.Fontes[static_cast<std::size_t>(g.Fonte)], "Arial");

    g.Lnos = "2.5";
    g.ADimMax = "0.95";
    g.Flecha = "360";
    g.ConsiderarTemperatura = true;
    g.DeltaT = "15";
    g.Beta = "1.1e-5";
    g.AutoSave = true;
    g.AutoSaveTempo = "12";
    g.CoresDim = {1, 2, 3, 4, 5, 6};
    g.TravamentoAutomatico = true;
    g.TravamentoDeTercas = false;
    g.AnguloTravamento = "70";
    g.CasasDecimais = 3;
    for (std::size_t i = 0; i < g.Cores.size(); ++i)
        g.Cores[i] = static_cast<std::int32_t>(0x10101 * (i + 1));
    g.Fonte = 1;
    g.TamanhoFonte = 14;
    ASSERT_FALSE(Regras().Validar(g));
    ASSERT_TRUE(Regras().SalvarGeral(g));

    SPaginaDiagramas d = Diagramas();
    d.Estilo = 1;
    d.DistanciaLinhas = "25";
    d.Tamanho = "120";
    d.OcultarPequenos = true;
    d.FatorPequenos = "7.5";
    d.PlanoTela = true;
    d.CorPositivo = 0x123456;
    d.CorNegativo = 0x654321;
    d.CorDeformada = 0x00FF00;
    d.IgnorarLayersInvisiveis = true;
    ASSERT_TRUE(Regras().SalvarDiagramas(d));

    Reabrir();
    const SPaginaGeral lida = Geral();
    EXPECT_EQ(lida.Lnos, "2.5");
    EXPECT_EQ(lida.ADimMax, "0.95");
    EXPECT_EQ(lida.Flecha, "360");
    EXPECT_TRUE(lida.ConsiderarTemperatura);
    EXPECT_EQ(lida.DeltaT, "15");
    EXPECT_EQ(lida.Beta, "1.1e-5");
    EXPECT_TRUE(lida.AutoSave);
    EXPECT_EQ(lida.AutoSaveTempo, "12");
    EXPECT_EQ(lida.CoresDim, g.CoresDim);
    EXPECT_EQ(V().clDim0, 1); // the lowest band takes the colour of the next one
    EXPECT_TRUE(lida.TravamentoAutomatico);
    EXPECT_FALSE(lida.TravamentoDeTercas);
    EXPECT_EQ(lida.AnguloTravamento, "70");
    EXPECT_EQ(lida.CasasDecimais, 3);
    EXPECT_EQ(lida.Cores, g.Cores);
    EXPECT_EQ(lida.Fonte, 1);
    EXPECT_EQ(lida.TamanhoFonte, 14);

    const SPaginaDiagramas dl = Diagramas();
    EXPECT_EQ(dl.Estilo, 1);
    EXPECT_EQ(dl.DistanciaLinhas, "25");
    EXPECT_EQ(dl.Tamanho, "120");
    EXPECT_TRUE(dl.OcultarPequenos);
    EXPECT_EQ(dl.FatorPequenos, "7.5");
    EXPECT_TRUE(dl.PlanoTela);
    EXPECT_EQ(dl.CorPositivo, 0x123456);
    EXPECT_EQ(dl.CorNegativo, 0x654321);
    EXPECT_EQ(dl.CorDeformada, 0x00FF00);
    EXPECT_TRUE(dl.IgnorarLayersInvisiveis);
}

TEST_F(Preferencias, ADeflectionLimitOfZeroOrLessInTheSettingsKeeps250) {
    for (const char* texto : {"0", "-300"}) {
        janela.reset();
        plat::ArquivoIni ini(CGfx3D::CaminhoConfiguracao());
        ASSERT_TRUE(ini.GravarTexto("Dim", "FlechaMaxima", texto));
        janela = std::make_unique<TFrm_Main>(false);
        EXPECT_EQ(M().Opcoes.FlechaMaxima, 250.0f) << texto;
    }
}

// The settings file as another editor saved it, or damaged, through the window the program
// builds: UTF-16 with its mark is read (the limit of 300 is the one the deflection check uses)
// and written back in Windows-1252; anything the reader cannot take is said in the message window,
// naming the file and its first such line, its keys take their defaults (the limit 250 where its
// own line is lost), and the file stays byte for byte as it was, through "Preferências" and the
// window's closing, which both write the settings.
TEST_F(Preferencias, ArquivoDeConfiguracaoDeOutroEditorOuDanificado) {
    // The file as the program writes it, after the print form's section.
    M().Opcoes.FlechaMaxima = 300;
    janela.reset();
    const std::string arquivo = CGfx3D::CaminhoConfiguracao();
    std::string base;
    ASSERT_TRUE(plat::LerArquivoInteiro(arquivo, base));
    base = "[Impressão]\r\nUsarTodoEspaço=1\r\n" + base;
    const auto linhaDe = [&base](const std::string& texto) {
        const std::size_t p = base.find(texto);
        EXPECT_NE(p, std::string::npos) << texto;
        return static_cast<int>(std::count(base.begin(), base.begin() + static_cast<std::ptrdiff_t>(p), '\n')) + 1;
    };
    // Each byte of the code page as its UTF-16 unit.
    const auto utf16 = [](const std::string& ansi, bool grande, bool marca) {
        std::string bytes;
        const auto unidade = [&](char16_t u) {
            bytes += static_cast<char>(grande ? u >> 8 : u & 0xFF);
            bytes += static_cast<char>(grande ? u & 0xFF : u >> 8);
        };
        if (marca) unidade(0xFEFF);
        for (const char c : ansi)
            unidade(plat::CaractereUnicode(static_cast<unsigned char>(c)));
        return bytes;
    };
    std::string comSeta = utf16(base, false, true);
    {
        // "→" (U+2192) in the report's client, which the code page lacks.
        const std::string cliente = utf16("sCliente=", false, false);
        const std::size_t p = comSeta.find(cliente);
        ASSERT_NE(p, std::string::npos);
        comSeta.insert(p + cliente.size(), std::string("\x92\x21", 2));
    }
    std::string nul = base, marca = base;
    nul.insert(base.find("FlechaMaxima") + 6, 1, '\0');
    marca.insert(base.find("[Dim]"), "\xEF\xBB\xBF");
    const struct {
        const char* nome;
        std::string bytes;
        float flecha; // the limit the deflection check uses
        int linha;    // the first line not taken, 0 when none
    } casos[] = {
        {"UTF-16 LE com marca", utf16(base, false, true), 300, 0},
        {"UTF-16 BE com marca", utf16(base, true, true), 300, 0},
        {"UTF-16 LE sem marca", utf16(base, false, false), 250, 1},
        {"UTF-16 BE sem marca", utf16(base, true, false), 250, 1},
        {"NUL dentro da chave", nul, 250, linhaDe("FlechaMaxima")},
        {"marca antes de [Dim]", marca, 250, linhaDe("[Dim]")},
        {"caractere fora da página de código", comSeta, 300, linhaDe("sCliente=")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(plat::GravarArquivoInteiro(arquivo, c.bytes));
        janela = std::make_unique<TFrm_Main>(false);
        EXPECT_EQ(M().Opcoes.FlechaMaxima, c.flecha);
        const std::string danificado =
            "O arquivo de configuração " + arquivo + " está danificado (linha " + std::to_string(c.linha) + ")";
        const auto disse = [this](const std::string& parte) {
            for (const std::string& l : Linhas())
                if (l.find(parte) != std::string::npos) return true;
            return false;
        };
        EXPECT_EQ(disse(danificado + ": o que não pôde ser lido fica com os valores padrão"), c.linha > 0);

        // A limit of 360 confirmed in the preferences holds for the session.
        ui.ResponderModal(plat::PassoDialogo([](QDialog& d) {
            auto& f = static_cast<TFrm_Config&>(d);
            f.LFlecha->setText("360");
            f.But_OK->click();
            return f.result() == QDialog::Accepted ? plat::IDOK : plat::IDCANCEL;
        }));
        janela->mnu_PreferenciasClick();
        EXPECT_EQ(M().Opcoes.FlechaMaxima, 360.0f);
        EXPECT_EQ(disse(danificado + " e não foi alterado"), c.linha > 0);
        janela.reset();

        std::string depois;
        ASSERT_TRUE(plat::LerArquivoInteiro(arquivo, depois));
        if (c.linha > 0) {
            EXPECT_EQ(depois, c.bytes);
            continue;
        }
        EXPECT_EQ(depois.find('\0'), std::string::npos);
        EXPECT_NE(depois.find("\r\nUsarTodoEspa\xE7o=1\r\n"), std::string::npos);
        EXPECT_NE(depois.find("\r\nFlechaMaxima=360\r\n"), std::string::npos);
    }
}

// Before anything is drawn, a change of units converts what the model holds already, the
// wind's dynamic pressure (a force per square metre), without a question: nothing could have
// been meant in the new units yet. It is one undo step and marks the model modified. Worked by
// hand with the system's 1 kN = 100 kgf (1 tf = 10 kN = 1000 kgf): 1.0593 kN/m² are 105.93
// kgf/m², 105.93 kgf/m² are 0.10593 tf/m²; a change of the length unit alone leaves a pressure
// per square metre as it is. An axis already drawn is asked about, as nodes are, and follows
// the answer with the pressure.
TEST_F(Preferencias, UnidadesMudadasAntesDeDesenharConvertemAPressaoDinamica) {
    const struct {
        const char* nome;
        std::int16_t comprimento, forca; // before
        int itemComprimento, itemForca;  // chosen in the form
        bool eixo;                       // an axis drawn at y = 500 in the units before
        std::optional<plat::Botao> resposta;
        double pressao, depois, eixoDepois;
    } casos[] = {
        {"m, kN para kgf", UNID_M, UNID_KN, 0, 0, false, std::nullopt, 1.0593, 105.93, 0},
        {"cm, kgf para m, tf", UNID_CM, UNID_KGF, 0, 2, false, std::nullopt, 105.93, 0.10593, 0},
        {"m para cm, kN mantido", UNID_M, UNID_KN, 1, 1, false, std::nullopt, 1.0593, 1.0593, 0},
        {"eixo desenhado, Sim", UNID_CM, UNID_KGF, 0, 1, true, plat::IDYES, 105.93, 1.0593, 5},
        {"eixo desenhado, Não", UNID_CM, UNID_KGF, 0, 1, true, plat::IDNO, 105.93, 105.93, 500},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        CListaEixos& eixos = M().Geometria.Eixos;
        while (eixos.Count() > 0)
            eixos.Excluir(0);
        if (c.eixo) eixos.AdicionarEixo(EixoParaleloX, 0, 500, 0);
        UnidadeComprimentoAtual = c.comprimento;
        UnidadeForcaAtual = c.forca;
        M().PressaoDinamica = c.pressao;
        V().LimparDesfazer();
        V().DefinirAlterado(false);
        ui.LimparRespostas();
        ui.LimparMostrados();

        Preferir(c.itemComprimento, c.itemForca, c.resposta);
        // Asked exactly when something is drawn.
        EXPECT_EQ(Mostrados(plat::TipoTexto::Mensagem).size(), c.resposta ? 1u : 0u);
        EXPECT_EQ(ui.RespostasPendentes(), 0u);
        EXPECT_EQ(UnidadeComprimentoAtual, c.itemComprimento);
        EXPECT_EQ(UnidadeForcaAtual, UNID_KGF + c.itemForca);
        EXPECT_NEAR(M().PressaoDinamica, c.depois, 1e-9 * c.depois);
        if (c.eixo) {
            EXPECT_NEAR(eixos.Eixo(0)->GetY(), c.eixoDepois, 1e-4 * c.eixoDepois);
        }
        EXPECT_EQ(V().ListaDesfazer.Count(), 1);
        EXPECT_TRUE(V().Alterado());

        Digitar("UNDO");
        EXPECT_EQ(UnidadeComprimentoAtual, c.comprimento);
        EXPECT_EQ(UnidadeForcaAtual, c.forca);
        EXPECT_NEAR(M().PressaoDinamica, c.pressao, 1e-9 * c.pressao);
        if (c.eixo) {
            EXPECT_NEAR(eixos.Eixo(0)->GetY(), 500, 1e-3);
        }
        Digitar("REDO");
        EXPECT_NEAR(M().PressaoDinamica, c.depois, 1e-9 * c.depois);
        EXPECT_TRUE(V().Ocioso());
    }
}

TEST_F(Preferencias, StoredValuesFollowTheirBounds) {
    struct Caso {
        const char* nome;
        void (*digitar)(SPaginaGeral& p);
        bool (*confere)(const CModelo& m, CGfx3D& v);
        bool mensagem;
    };
    const Caso casos[] = {
        {"angle 35 stays", [](SPaginaGeral& p) { p.AnguloCombinada = "35"; },
         [](const CModelo& m, CGfx3D&) { return m.Opcoes.AnguloFolgaCombinadas == 35.0f; }, false},
        {"angle 35.5 becomes 35", [](SPaginaGeral& p) { p.AnguloCombinada = "35.5"; },
         [](const CModelo& m, CGfx3D&) { return m.Opcoes.AnguloFolgaCombinadas == 35.0f; }, true},
        {"node distance -3 is 3", [](SPaginaGeral& p) { p.Lnos = "-3"; },
         [](const CModelo& m, CGfx3D&) { return m.Geometria.DistanciaMinimaEntre2Nos == 3.0f; }, false},
        {"node distance 750 is 500", [](SPaginaGeral& p) { p.Lnos = "750"; },
         [](const CModelo& m, CGfx3D&) { return m.Geometria.DistanciaMinimaEntre2Nos == 500.0f; }, false},
        {"autosave off with 0 stored keeps 5",
         [](SPaginaGeral& p) {
             p.AutoSave = false;
             p.AutoSaveTempo = "0";
         },
         [](const CModelo& m, CGfx3D&) { return m.Opcoes.AutoSaveTempo == 5; }, false},
        {"autosave 45 minutes is 30",
         [](SPaginaGeral& p) {
             p.AutoSave = true;
             p.AutoSaveTempo = "45";
         },
         [](const CModelo& m, CGfx3D&) { return m.Opcoes.AutoSaveTempo == 30; }, false},
        // The limit divides the span: 0 or nonsense keeps 250, a sign is dropped.
        {"deflection 0 keeps 250", [](SPaginaGeral& p) { p.Flecha = "0"; },
         [](const CModelo& m, CGfx3D&) { return m.Opcoes.FlechaMaxima == 250.0f; }, false},
        {"deflection text keeps 250", [](SPaginaGeral& p) { p.Flecha = "L/300"; },
         [](const CModelo& m, CGfx3D&) { return m.Opcoes.FlechaMaxima == 250.0f; }, false},
        {"deflection -300 is 300", [](SPaginaGeral& p) { p.Flecha = "-300"; },
         [](const CModelo& m, CGfx3D&) { return m.Opcoes.FlechaMaxima == 300.0f; }, false},
        {"empty design ratio is 0.8", [](SPaginaGeral& p) { p.ADimMax = ""; },
         [](const CModelo& m, CGfx3D&) { return m.Opcoes.RazaoMaximaAutoDim == 0.8f; }, false},
    };
    for (const Caso& c : casos) {
        ui.LimparMostrados();
        M().Opcoes.FlechaMaxima = 123;
        SPaginaGeral p = Geral();
        c.digitar(p);
        ASSERT_TRUE(Regras().SalvarGeral(p)) << c.nome;
        EXPECT_TRUE(c.confere(M(), V())) << c.nome;
        EXPECT_EQ(!Mostrados(plat::TipoTexto::Mensagem).empty(), c.mensagem) << c.nome;
    }

    // A stored font the screen lacks leaves the first one selected, and that one is stored.
    V().Exibir->Fonte.Name = "Nenhuma";
    SPaginaGeral p;
    ASSERT_TRUE(Regras().CarregarGeral(p, {"DejaVu Sans", "Liberation Serif"}));
    EXPECT_EQ(p.Fonte, 0);
    ASSERT_TRUE(Regras().SalvarGeral(p));
    EXPECT_EQ(V().Exibir->Fonte.Name, "DejaVu Sans");
}

TEST_F(Preferencias, ValidationRefusesAndStoresNothing) {
    struct Caso {
        bool pesoProprio;
        const char* nome;
        const char* prolongamento;
        const char* recusa; // nullptr: accepted
    };
    const char* nomeInvalido = "Nome inválido para o estado de peso próprio!";
    const char* prolongamentoInvalido = "Valor inválido para prolongamento do eixo!";
    // A name another state has would turn that state's loads into self-weight.
    const char* nomeDeOutro = "Já existe o estado de ações \"Estado1\".";
    for (const Caso& c : {Caso{false, "", "25", nullptr}, Caso{true, "P", "25", nomeInvalido},
                          Caso{true, "estado1", "25", nomeDeOutro},
                          Caso{true, "PP", "25", nullptr}, Caso{false, "", "0", prolongamentoInvalido},
                          Caso{false, "", "-2", prolongamentoInvalido}, Caso{false, "", "2.5", prolongamentoInvalido},
                          Caso{false, "", "", prolongamentoInvalido}}) {
        TFrm_Config f;
        LigarOpcoesVista(V(), f.OnDefinirOpcao, f.OnLerOpcao);
        f.Cores = &V();
        f.Modelo = &M();
        f.CarregarValores();
        f.CB_AtPP->setChecked(c.pesoProprio);
        f.ED_NomePP->setText(c.nome);
        f.ED_PercentProlong->setText(c.prolongamento);
        f.Edit1->setText("20"); // stored only when the page passes
        M().Opcoes.AnguloFolgaCombinadas = 10;
        ui.LimparMostrados();
        f.setResult(-1);
        f.But_OKClick();
        if (c.recusa) {
            EXPECT_EQ(Mostrados(plat::TipoTexto::Mensagem), std::vector<std::string>{c.recusa}) << c.prolongamento;
            EXPECT_EQ(f.result(), -1);
            EXPECT_EQ(M().Opcoes.AnguloFolgaCombinadas, 10.0f);
        } else {
            EXPECT_EQ(f.result(), QDialog::Accepted);
            EXPECT_EQ(M().Opcoes.AnguloFolgaCombinadas, 20.0f);
        }
    }
}

TEST_F(Preferencias, FormWithoutAccessAndDependentControls) {
    TFrm_Config f;
    f.CarregarValores();
    f.ExecutarDiagramas();
    EXPECT_EQ(Mostrados(plat::TipoTexto::Mensagem), (std::vector<std::string>{"Acesso Negado", "Acesso Negado"}));
    EXPECT_TRUE(Mostrados(plat::TipoTexto::Formulario).empty());

    f.OnLerOpcao = [this](std::string_view k, char* b, std::size_t n) { return V().ObterOpcao(k, b, n); };
    f.Modelo = &M();
    M().Opcoes.TravamentoAutomatico = true;
    M().Opcoes.TravamentoDeTercas = true;
    f.CarregarValores();
    EXPECT_TRUE(f.cbx_tr_ter->isEnabled());
    f.cbx_tr_aut->setChecked(false);
    EXPECT_FALSE(f.cbx_tr_ter->isChecked());
    EXPECT_FALSE(f.cbx_tr_ter->isEnabled());
    EXPECT_FALSE(f.ed_ang_tr->isEnabled());

    // The coefficient edit takes an exponent; the filtered number edits drop the letter.
    for (QLineEdit* e : {f.ed_beta, f.ed_Lnos}) {
        e->clear();
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, "e");
        QCoreApplication::sendEvent(e, &tecla);
    }
    EXPECT_EQ(f.ed_beta->text(), "e");
    EXPECT_EQ(f.ed_Lnos->text(), "");

    // A style the drawing does not know loads as "Sólido" and goes back as "0".
    V().Exibir->EstiloDiagrama = 7;
    f.OnDefinirOpcao = [this](std::string_view k, std::string_view v) { return V().DefinirOpcao(k, v); };
    ui.ResponderModal(plat::PassoDialogo([](QDialog& d) {
        auto& c = static_cast<TFrm_Config&>(d);
        EXPECT_TRUE(c.rb_solido->isChecked());
        EXPECT_FALSE(c.Edit5->isEnabled());
        c.Edit5->setText("");
        c.Edit7->setText("0.5");
        c.Button1->click();
        return plat::IDOK;
    }));
    f.ExecutarDiagramas();
    EXPECT_EQ(V().Exibir->EstiloDiagrama, 0);
    EXPECT_EQ(V().Exibir->DistanciaEntreLinhasDiagrama, 10);
    EXPECT_EQ(V().Exibir->TamanhoDiagrama, 1.0f);
}

// The preferences command: a length unit changed while a model is open.
class PreferenciasUnidades : public Preferencias {
protected:
    void SetUp() override {
        Preferencias::SetUp();
        CListaLinhas& b = M().Geometria.Barras;
        barra = b.Barra(b.AdicionarBarraCoordenadas(0, 0, 0, 500, 0, 0));
        barra->ModuloElasticidade = 2.0e6f; // kgf/cm²
        auto* c = new CCConcentrada(barra->NoFinal);
        c->F[2] = -1000.0f; // kgf
        c->M[1] = 5000.0f;  // kgf·cm
        M().Carregamentos.Concentradas.Add(c);
        carga = c;
    }
    CLinha* barra = nullptr;
    CCConcentrada* carga = nullptr;
};

TEST_F(PreferenciasUnidades, YesConvertsTheModelNoKeepsItsNumbersCancelKeepsTheUnits) {
    Preferir(0, 1, plat::IDYES); // m, kN
    EXPECT_EQ(UnidadeComprimentoAtual, UNID_M);
    EXPECT_EQ(UnidadeForcaAtual, UNID_KN);
    ASSERT_EQ(M().Geometria.Barras.Count(), 1);
    CLinha* b = M().Geometria.Barras.Barra(0);
    EXPECT_NEAR(b->NoFinal->X, 5.0, 1e-5);
    EXPECT_NEAR(b->Comprimento(), 5.0, 1e-5);
    // The program's converter takes 1 tf = 10 kN = 1000 kgf: 2e6 kgf/cm² = 2e8 kN/m².
    EXPECT_NEAR(b->ModuloElasticidade, 2e8, 1e3);
    const auto* c = static_cast<CCConcentrada*>(M().Carregamentos.Concentradas[0]);
    EXPECT_NEAR(c->F[2], -10.0, 1e-4);
    EXPECT_NEAR(c->M[1], 0.5, 1e-5); // 5000 kgf·cm
    EXPECT_EQ(ContextoGlobal().UnidadeComprimento, UNID_M);
    EXPECT_EQ(ContextoGlobal().UnidadeForca, UNID_KN);
    EXPECT_TRUE(V().Alterado());

    // No: the units change and the numbers stay as they are.
    Preferir(1, 1, plat::IDNO);
    EXPECT_EQ(UnidadeComprimentoAtual, UNID_CM);
    EXPECT_NEAR(M().Geometria.Barras.Barra(0)->Comprimento(), 5.0, 1e-5);

    // Cancel: the units the model had come back.
    Preferir(0, 2, plat::IDCANCEL);
    EXPECT_EQ(UnidadeComprimentoAtual, UNID_CM);
    EXPECT_EQ(UnidadeForcaAtual, UNID_KN);
    EXPECT_NEAR(M().Geometria.Barras.Barra(0)->Comprimento(), 5.0, 1e-5);
}

// A change of units, the numbers converted (Yes) or kept and read in the new units (No), is a
// change of the model: one undo step, the model modified and no longer analysed (the result
// files hold the old units). Undo brings back the units with the numbers as they were, and the
// analysis; redo the change (both typed). Cancel changes nothing. The wind's dynamic pressure,
// a force per square metre, follows the force unit once and never the length unit: 100 kgf/m²
// are 1 kN/m² and 0.1 tf/m² (1 tf = 10 kN = 1000 kgf), in cm or m alike.
TEST_F(PreferenciasUnidades, MudancaDeUnidadesEUmPassoDeDesfazerQueAsTrazDeVolta) {
    struct Valores {
        std::int16_t comprimento, forca;
        double x, e, fz, pressao;
    };
    const auto ler = [this] {
        const CLinha* b = M().Geometria.Barras.Barra(0);
        const auto* c = static_cast<CCConcentrada*>(M().Carregamentos.Concentradas[0]);
        return Valores{UnidadeComprimentoAtual, UnidadeForcaAtual, b->NoFinal->X, b->ModuloElasticidade, c->F[2],
                       M().PressaoDinamica};
    };
    const auto comparar = [](const Valores& a, const Valores& b) {
        EXPECT_EQ(a.comprimento, b.comprimento);
        EXPECT_EQ(a.forca, b.forca);
        EXPECT_NEAR(a.x, b.x, 1e-4 * std::fabs(b.x));
        EXPECT_NEAR(a.e, b.e, 1e-4 * std::fabs(b.e));
        EXPECT_NEAR(a.fz, b.fz, 1e-4 * std::fabs(b.fz));
        EXPECT_NEAR(a.pressao, b.pressao, 1e-4 * std::fabs(b.pressao));
    };
    const Valores antes{UNID_CM, UNID_KGF, 500, 2.0e6, -1000, 100};
    // Worked by hand from 500 cm, 2.0e6 kgf/cm², -1000 kgf and 100 kgf/m².
    const struct {
        const char* nome;
        int comprimento, forca; // the items chosen in the form
        plat::Botao resposta;
        bool passo;
        Valores depois;
    } casos[] = {
        {"Sim: convertidos para m e kN", 0, 1, plat::IDYES, true, {UNID_M, UNID_KN, 5, 2.0e8, -10, 1}},
        {"Sim: convertidos para m e tf", 0, 2, plat::IDYES, true, {UNID_M, UNID_TF, 5, 2.0e7, -1, 0.1}},
        {"Sim: convertidos para m, kgf mantido", 0, 0, plat::IDYES, true, {UNID_M, UNID_KGF, 5, 2.0e10, -1000, 100}},
        {"Sim: cm mantido, convertidos para tf", 1, 2, plat::IDYES, true, {UNID_CM, UNID_TF, 500, 2.0e3, -1, 0.1}},
        {"Não: os números ficam, lidos em m e kN", 0, 1, plat::IDNO, true,
         {UNID_M, UNID_KN, 500, 2.0e6, -1000, 100}},
        {"Cancelar", 0, 1, plat::IDCANCEL, false, antes},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        UnidadeComprimentoAtual = UNID_CM;
        UnidadeForcaAtual = UNID_KGF;
        barra = M().Geometria.Barras.Barra(0);
        barra->NoFinal->X = 500;
        barra->ModuloElasticidade = 2.0e6f;
        static_cast<CCConcentrada*>(M().Carregamentos.Concentradas[0])->F[2] = -1000;
        M().PressaoDinamica = 100;
        M().Analisado = true;
        V().LimparDesfazer();
        comparar(ler(), antes);
        Preferir(caso.comprimento, caso.forca, caso.resposta);
        comparar(ler(), caso.depois);
        EXPECT_EQ(V().ListaDesfazer.Count(), caso.passo ? 1 : 0);
        EXPECT_EQ(V().Alterado(), caso.passo);
        EXPECT_EQ(M().Analisado, !caso.passo);
        if (!caso.passo || V().ListaDesfazer.Count() != 1) continue;
        Digitar("UNDO");
        comparar(ler(), antes);
        EXPECT_TRUE(M().Analisado);
        Digitar("REDO");
        comparar(ler(), caso.depois);
        EXPECT_FALSE(M().Analisado);
        EXPECT_TRUE(V().Ocioso());
    }
}

// The form's options the project keeps, changed and OK: one undo step and the model modified;
// the analysis goes only with an option it reads (the temperature effect), not with one of the
// design (the combined members' angle). Undo, typed, gives back the option and the analysis.
// OK with nothing changed is no step at all.
TEST_F(PreferenciasUnidades, OpcaoDoProjetoMudadaNoFormularioEUmPassoDeDesfazer) {
    const struct {
        const char* nome;
        std::function<void(TFrm_Config&)> mudar;
        bool passo, analisado; // afterwards
    } casos[] = {
        {"OK sem mudar nada", [](TFrm_Config&) {}, false, true},
        {"Considerar temperatura", [](TFrm_Config& c) { c.cbx_considerar->setChecked(!c.cbx_considerar->isChecked()); },
         true, false},
        {"ângulo da combinada", [](TFrm_Config& c) { c.Edit1->setText(QStringLiteral("20")); }, true, true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        M().Opcoes.EfeitoTemperatura = false;
        M().Opcoes.AnguloFolgaCombinadas = 10;
        M().Analisado = true;
        V().LimparDesfazer();
        V().DefinirAlterado(false);
        ui.ResponderModal(plat::PassoDialogo([&caso](QDialog& d) {
            auto& c = static_cast<TFrm_Config&>(d);
            caso.mudar(c);
            c.But_OK->click();
            return c.result() == QDialog::Accepted ? plat::IDOK : plat::IDCANCEL;
        }));
        janela->mnu_PreferenciasClick();
        const bool temperatura = M().Opcoes.EfeitoTemperatura;
        const float angulo = M().Opcoes.AnguloFolgaCombinadas;
        EXPECT_EQ(temperatura || angulo != 10, caso.passo);
        EXPECT_EQ(V().ListaDesfazer.Count(), caso.passo ? 1 : 0);
        EXPECT_EQ(V().Alterado(), caso.passo);
        EXPECT_EQ(M().Analisado, caso.analisado);
        if (V().ListaDesfazer.Count() != 1) continue;
        Digitar("UNDO");
        EXPECT_FALSE(M().Opcoes.EfeitoTemperatura);
        EXPECT_EQ(M().Opcoes.AnguloFolgaCombinadas, 10);
        EXPECT_TRUE(M().Analisado);
        EXPECT_TRUE(V().Ocioso());
    }
}

TEST_F(PreferenciasUnidades, UnchangedUnitsAskNothing) {
    Preferir(1, 0, plat::IDYES); // the question is not asked: the answer stays queued
    EXPECT_EQ(ui.RespostasPendentes(), 1u);
    ui.LimparRespostas();
    EXPECT_NEAR(M().Geometria.Barras.Barra(0)->Comprimento(), 500.0, 1e-3);
}

} // namespace
