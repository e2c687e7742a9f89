// Numbers typed in the program's forms, through the windows the program makes: a text that is not
// one whole number ("1,5", "2..5", "1,5e2", "3kN"), or one past single precision, keeps the form
// open with a message that names the field, and the form keeps what was typed; nothing reaches
// the model until a number is there, and then the command's one undo step.
#include "JanelaTeste.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

#include <cmath>
#include <functional>
#include <memory>

#include "C_Carga.h"
#include "F_Configuracao.h"
#include "F_FerramentasJanela.h"
#include "FilaEntrada.h"
#include "FormularioQt.h"

namespace {

// Texts that start with a number but are none, and numbers a float cannot hold.
const std::vector<std::string> TextosRecusados = {"1,5", "2..5", "1,5e2", "3kN", "1e39", "-", "1e", "0x10", "1.5.2"};

std::string Recusa(const std::string& campo, const std::string& texto) {
    const bool grande = texto == "1e39";
    return "No item '" + campo + "' o valor \"" + texto + "\" " + (grande ? "está fora dos limites." : "não é um número.");
}

// The text put in an edit as the user pastes it (the key filter of the numeric edits lets no
// comma through, a paste does).
void Colar(QLineEdit* e, const std::string& texto) {
    e->selectAll();
    QApplication::clipboard()->setText(plat::AnsiParaQString(texto));
    e->paste();
}

class NumerosFormulariosTeste : public JanelaTeste {
protected:
    void SetUp() override {
        JanelaTeste::SetUp();
        AbrirNovoProjeto();
        ferramentas = std::make_unique<TJanelaFerramentas>(janela.get());
        CancelarEsperasComEsc();
    }
    void TearDown() override {
        ferramentas.reset();
        JanelaTeste::TearDown();
    }
    // The preferences' general page as the program fills it, with the temperature and the
    // automatic bracing on (their fields enabled).
    std::unique_ptr<TFrm_Config> PaginaGeral() {
        auto f = std::make_unique<TFrm_Config>(janela.get());
        LigarOpcoesVista(V(), f->OnDefinirOpcao, f->OnLerOpcao);
        f->Cores = &V();
        f->Modelo = &M();
        f->CarregarValores();
        f->cbx_considerar->setChecked(true);
        f->cbx_tr_aut->setChecked(true);
        return f;
    }
    static void Comandos(std::initializer_list<const char*> linhas) {
        for (const char* l : linhas)
            plat::Entradas().Adicionar(plat::Entrada::ComandoTexto(l));
        plat::Entradas().Esvaziar();
    }
    std::string UltimaMensagem() const {
        const auto m = Mostrados(plat::TipoTexto::Mensagem);
        return m.empty() ? std::string() : m.back();
    }
    std::unique_ptr<TJanelaFerramentas> ferramentas;
};

// Each kind of field of the tool form, by the command that opens it: the texts refused one after
// the other while the form stays open, then a number taken.
TEST_F(NumerosFormulariosTeste, FormularioDeFerramentasRecusaTextoQueNaoEhNumero) {
    CListaLinhas& barras = M().Geometria.Barras;
    CLinha* barra = barras.Barra(barras.AdicionarBarraCoordenadas(0, 0, 0, 300, 0, 0));
    barra->Tipo = 4; // a frame bar: every section value and the semi-rigid ends on offer
    CCarregamentos& cargas = M().Carregamentos;
    struct Caso {
        const char* Comando;
        int Pagina;
        const char* Edit;
        const char* Campo;
        const char* Valido;
        std::function<bool()> Gravado; // the valid value in the model
    };
    const Caso casos[] = {
        {"CD", CGfx3D::PaginaAcoes, "Edt_F0", "qL inicial", "1.5",
         [&] {
             return cargas.Distribuidas.Count() == 1 &&
                    static_cast<CCDistribuida*>(cargas.Distribuidas[0])->Qi == 1.5;
         }},
        // Added to the load of the row before (1.5 to 3): 4.5 to 1.
        {"CD", CGfx3D::PaginaAcoes, "Edt_F1", "qL final", "-2",
         [&] {
             const auto* d = cargas.Distribuidas.Count() == 1 ? static_cast<CCDistribuida*>(cargas.Distribuidas[0]) : nullptr;
             return d && d->Qi == 4.5 && d->Qf == 1;
         }},
        {"CC", CGfx3D::PaginaAcoes, "Edt_FX", "Fx", "+2.5e0",
         [&] { return cargas.Concentradas.Count() == 2 && static_cast<CCConcentrada*>(cargas.Concentradas[0])->F[0] == 2.5f; }},
        {"PRO", CGfx3D::PaginaGeometria, "Edt_Area", "A", " 12.5 ", [&] { return barra->Dimensionamento->Area == 12.5f; }},
        {"PRO", CGfx3D::PaginaGeometria, "ed_ni", "ni", "0.25", [&] { return barra->Poisson == 0.25f; }},
        {"NOS", CGfx3D::PaginaGeometria, "Edt_Y", "Y", "-40", [&] { return barra->NoFinal->Y == -40.0f; }},
        {"VINC", CGfx3D::PaginaGeometria, "Edt_KZmola", "Kz", "1500", [&] { return barra->NoFinal->Molas[2] == 1500.0f; }},
        {"NSR", CGfx3D::PaginaGeometria, "Edit1", "Ri", ".5", [&] { return barra->SemiRigidezInicial == 0.5f; }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Comando + std::string(" ") + c.Edit);
        janela->TC_Paginas->setCurrentIndex(c.Pagina);
        ASSERT_EQ(V().Pagina, c.Pagina);
        V().LimparDesfazer();
        ASSERT_FALSE(c.Gravado());
        int passos = 0;
        ui.ResponderModal(plat::PassoDialogo([&](QDialog& d) {
            auto* edit = d.findChild<QLineEdit*>(c.Edit);
            auto* ok = d.findChild<QPushButton*>("Btn_OK");
            EXPECT_TRUE(edit && ok);
            if (!edit || !ok) return int(plat::IDCANCEL);
            EXPECT_TRUE(edit->isEnabled());
            d.setResult(0); // the form's window serves every command
            // The distributed load's other value, which may not be zero.
            if (std::string(c.Comando) == "CD") Colar(d.findChild<QLineEdit*>(c.Edit == std::string("Edt_F0") ? "Edt_F1" : "Edt_F0"), "3");
            for (const std::string& texto : TextosRecusados) {
                SCOPED_TRACE(texto);
                ui.LimparMostrados();
                Colar(edit, texto);
                ok->click();
                EXPECT_NE(d.result(), QDialog::Accepted);
                EXPECT_EQ(UltimaMensagem(), Recusa(c.Campo, texto));
                // What was typed stays there to be mended.
                EXPECT_EQ(plat::QStringParaAnsi(edit->text()), texto);
                EXPECT_FALSE(c.Gravado());
                EXPECT_EQ(V().ListaDesfazer.Count(), 0);
                ++passos;
            }
            Colar(edit, c.Valido);
            ui.LimparMostrados();
            ok->click();
            EXPECT_EQ(d.result(), QDialog::Accepted) << UltimaMensagem();
            return d.result() == QDialog::Accepted ? int(plat::IDOK) : int(plat::IDCANCEL);
        }));
        Comandos({c.Comando, "tudo", "ENTER"});
        EXPECT_EQ(ui.RespostasPendentes(), 0u);
        EXPECT_EQ(passos, int(TextosRecusados.size()));
        EXPECT_TRUE(c.Gravado());
        EXPECT_EQ(V().ListaDesfazer.Count(), 1);
        EXPECT_TRUE(V().Ocioso());
    }
}

// The preferences: each number of the general page and of the diagram page refused by name, the
// form left open with everything as typed and nothing stored; then the page stored.
TEST_F(NumerosFormulariosTeste, PreferenciasRecusamTextoQueNaoEhNumero) {
    const std::unique_ptr<TFrm_Config> pagina = PaginaGeral();
    TFrm_Config& f = *pagina;
    const float flecha = M().Opcoes.FlechaMaxima;
    struct Caso {
        QLineEdit* Edit;
        const char* Campo;
    };
    const Caso gerais[] = {
        {f.ed_Lnos, "Distância mínima entre dois nós"},
        {f.ed_beta, "Coeficiente de dilatação térmica"},
        {f.ed_deltat, "Variação da temperatura"},
        {f.Edit6, "Valor máximo para Sd/Rd no Auto-Dimens"},
        {f.LFlecha, "Flecha máxima"},
        {f.Edit1, "Ângulo Combinada"},
        {f.ed_ang_tr, "Ângulo para travamento automático"},
        {f.ed_MinDesB1B2, "Valor mínimo de deslocamento a considerar"},
    };
    for (const Caso& c : gerais) {
        SCOPED_TRACE(c.Campo);
        const QString antes = c.Edit->text();
        for (const std::string& texto : TextosRecusados) {
            SCOPED_TRACE(texto);
            ui.LimparMostrados();
            Colar(c.Edit, texto);
            f.LFlecha->setText(c.Edit == f.LFlecha ? f.LFlecha->text() : QString("300"));
            f.setResult(-1);
            f.But_OK->click();
            EXPECT_EQ(f.result(), -1);
            EXPECT_EQ(UltimaMensagem(), Recusa(c.Campo, texto));
            EXPECT_EQ(plat::QStringParaAnsi(c.Edit->text()), texto);
            EXPECT_EQ(M().Opcoes.FlechaMaxima, flecha);
        }
        c.Edit->setText(antes);
    }
    // A deflection limit of 0 divides nothing: said, not replaced.
    ui.LimparMostrados();
    f.LFlecha->setText("0");
    f.setResult(-1);
    f.But_OK->click();
    EXPECT_EQ(f.result(), -1);
    EXPECT_EQ(UltimaMensagem(), "No item 'Flecha máxima' o valor deve ser diferente de zero.");
    f.LFlecha->setText(" 300 ");
    f.But_OK->click();
    EXPECT_EQ(f.result(), QDialog::Accepted) << UltimaMensagem();
    EXPECT_EQ(M().Opcoes.FlechaMaxima, 300.0f);

    // The diagram page, through its own run of the form.
    int recusas = 0;
    ui.ResponderModal(plat::PassoDialogo([&](QDialog& d) {
        auto& c = static_cast<TFrm_Config&>(d);
        c.rb_linhas->setChecked(true);
        c.CheckBox5->setChecked(true);
        const Caso diagramas[] = {{c.Edit5, "Distância entre linhas"},
                                  {c.Edit7, "Desenhar valor máximo dos diagramas com"},
                                  {c.Edit8, "Não exibir valores menores que"}};
        for (const Caso& campo : diagramas) {
            const QString antes = campo.Edit->text();
            for (const std::string& texto : TextosRecusados) {
                ui.LimparMostrados();
                Colar(campo.Edit, texto);
                c.setResult(-1);
                c.Button1->click();
                EXPECT_EQ(c.result(), -1) << campo.Campo << " " << texto;
                EXPECT_EQ(UltimaMensagem(), Recusa(campo.Campo, texto));
                recusas += UltimaMensagem() == Recusa(campo.Campo, texto);
            }
            campo.Edit->setText(antes);
        }
        Colar(c.Edit7, "2.5");
        c.Button1->click();
        EXPECT_EQ(c.result(), QDialog::Accepted) << UltimaMensagem();
        return int(plat::IDOK);
    }));
    TFrm_Config diagramas(janela.get());
    LigarOpcoesVista(V(), diagramas.OnDefinirOpcao, diagramas.OnLerOpcao);
    diagramas.ExecutarDiagramas();
    EXPECT_EQ(recusas, 3 * int(TextosRecusados.size()));
    EXPECT_EQ(V().Exibir->TamanhoDiagrama, 2.5f);
}

// The preferences store only what the settings file's reader takes back: a number outside its
// key's range is refused naming the field, and the same value in the settings file is refused
// by its reader; a number at the end of the range is stored, written and read back.
TEST_F(NumerosFormulariosTeste, PreferenciasRecusamOQueOLeitorDaConfiguracaoRecusa) {
    const std::string cfg = raiz + "/config-teste.cfg";
    struct Caso {
        const char* Campo;
        const char* Secao;
        const char* Chave;
        std::vector<std::string> Recusados;
        const char* Faixa;
        std::string Aceito;
    };
    const std::vector<Caso> gerais = {
        {"Distância mínima entre dois nós", "Config", "DistanciaMinimaEntre2Nos", {"-1", "500.5"}, "de 0 a 500", "500"},
        {"Coeficiente de dilatação térmica", "Temperatura", "beta", {"-1.2e-5"}, "maior ou igual a 0", "0"},
        {"Valor máximo para Sd/Rd no Auto-Dimens", "Dim", "ADimMax", {"-0.8", "0"}, "maior que 0", "0.95"},
        {"Flecha máxima", "Dim", "FlechaMaxima", {"-250"}, "maior que 0", "0.5"},
        {"Ângulo para travamento automático", "Modelo", "Angulo_Folga_Travamento", {"-1", "90.5"}, "de 0 a 90", "90"},
        {"Salvar estrutura a cada", "Modelo", "AutoSaveTempo", {"0", "31"}, "de 1 a 30", "30"},
    };
    const std::vector<Caso> diagramas = {
        {"Distância entre linhas", "Dim", "DistanciaEntreLinhasDiagrama", {"0", "1001"}, "de 1 a 1000", "1000"},
        {"Desenhar valor máximo dos diagramas com", "Exibir", "TamanhoDiagrama", {"0", "-80"}, "maior que 0", "2.5"},
    };
    // The settings file's reader refuses the value (said, the default taken) or takes it.
    const auto lido = [&](const Caso& c, const std::string& valor) {
        EXPECT_TRUE(plat::GravarArquivoInteiro(cfg, "[" + std::string(c.Secao) + "]\r\n" + c.Chave + "=" + valor + "\r\n"));
        return V().LerConfiguracao(cfg);
    };
    // Each refused value through the form, then the accepted one; `ok` presses the page's button.
    const auto tentar = [&](QDialog& d, const std::vector<Caso>& casos, const std::function<QLineEdit*(int)>& edit,
                            const std::function<void()>& ok) {
        for (std::size_t i = 0; i < casos.size(); ++i) {
            const Caso& c = casos[i];
            SCOPED_TRACE(c.Campo);
            for (const std::string& texto : c.Recusados) {
                SCOPED_TRACE(texto);
                ui.LimparMostrados();
                Colar(edit(int(i)), texto);
                d.setResult(-1);
                ok();
                EXPECT_EQ(d.result(), -1);
                EXPECT_EQ(UltimaMensagem(), "No item '" + std::string(c.Campo) + "' o valor deve ser " + c.Faixa + ".");
            }
            Colar(edit(int(i)), c.Aceito);
        }
        ui.LimparMostrados();
        ok();
        EXPECT_EQ(d.result(), QDialog::Accepted) << UltimaMensagem();
    };

    const std::unique_ptr<TFrm_Config> pagina = PaginaGeral();
    TFrm_Config& f = *pagina;
    f.cb_autosave->setChecked(true);
    QLineEdit* const editsGerais[] = {f.ed_Lnos, f.ed_beta, f.Edit6, f.LFlecha,
                                      f.ed_ang_tr, f.ed_autosavetempo};
    tentar(f, gerais, [&](int i) { return editsGerais[i]; }, [&] { f.But_OK->click(); });
    EXPECT_EQ(M().Opcoes.FlechaMaxima, 0.5f);
    EXPECT_EQ(M().Opcoes.AutoSaveTempo, 30);

    ui.ResponderModal(plat::PassoDialogo([&](QDialog& d) {
        auto& c = static_cast<TFrm_Config&>(d);
        c.rb_linhas->setChecked(true);
        QLineEdit* const edits[] = {c.Edit5, c.Edit7};
        tentar(c, diagramas, [&](int i) { return edits[i]; }, [&] { c.Button1->click(); });
        return int(plat::IDOK);
    }));
    TFrm_Config paginaDiagramas(janela.get());
    LigarOpcoesVista(V(), paginaDiagramas.OnDefinirOpcao, paginaDiagramas.OnLerOpcao);
    paginaDiagramas.ExecutarDiagramas();
    EXPECT_EQ(V().Exibir->TamanhoDiagrama, 2.5f);

    // What the form stored is written and read back without a word.
    ASSERT_TRUE(plat::GravarArquivoInteiro(cfg, ""));
    ASSERT_TRUE(V().GravarConfiguracao(cfg));
    ui.LimparMostrados();
    EXPECT_TRUE(V().LerConfiguracao(cfg));
    EXPECT_EQ(M().Opcoes.FlechaMaxima, 0.5f);
    EXPECT_EQ(M().Opcoes.AnguloTravamento, 90);
    // The reader refuses what the form refused, and takes what it took.
    for (const std::vector<Caso>* pagina : {&gerais, &diagramas})
        for (const Caso& c : *pagina) {
            SCOPED_TRACE(c.Chave);
            for (const std::string& texto : c.Recusados) EXPECT_FALSE(lido(c, texto)) << texto;
            EXPECT_TRUE(lido(c, c.Aceito));
        }
}

} // namespace
