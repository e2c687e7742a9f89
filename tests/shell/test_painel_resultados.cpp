// The results page panel of the main window: what the page shows, the diagram choice and
// scale, the animation, the report view and its saving, the node hint, the diagram options.
#include "JanelaTeste.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <utility>

#include "Arquivos.h"
#include "ArquivosAnalise.h"
#include "F_Configuracao.h"
#include "F_DMaximo.h"
#include "F_SMaximas.h"
#include "F_Ferramentas.h"
#include "TextoRico.h"
#include "TextoQt.h"
#include "FormularioQt.h"

namespace {

// Sets the page and analysed flag by hand, so each test can call the window's handlers directly.
// The tests put a value in a widget, run the handler, then read the outcome from the widgets, from
// the view options in V().Exibir and from the model.
class PainelResultados : public JanelaTeste {
protected:
    void SetUp() override {
        JanelaTeste::SetUp();
        // The results page of an analysed model, without switching to it (that would run an
        // analysis).
        V().Pagina = 6;
        M().Analisado = true;
    }
    std::string Rotulo(QLabel* l) const { return plat::QStringParaAnsi(l->text()); }
    // Chooses entry tipo of the result list and refreshes the page through cmb_diag_combChange,
    // the same call the hint test uses for a change of combination. The tests that use it call
    // ExibirResultados(2) first, so the diagrams are showing.
    void Resultado(int tipo) {
        janela->cmb_diag->setCurrentIndex(tipo);
        janela->cmb_diag_combChange();
    }
};

TEST_F(PainelResultados, OpeningThePageOfAnAnalysedModelShowsTheDiagrams) {
    TFrm_Main::SairSemProjeto();
    // Undoes the page set by SetUp, so that choosing tab 6 below is a real change of page.
    V().Pagina = 0;
    M().Opcoes.Reservado1 = 7;
    // Leaves the page in its report view, so the later checks prove that opening the page brings
    // the diagrams back instead of finding them already there.
    janela->ExibirResultados(1);
    // No handler is called by hand here: the tab change itself must lead to page 6 and fill its
    // controls.
    janela->TC_Paginas->setCurrentIndex(6);
    EXPECT_EQ(V().Pagina, 6);
    EXPECT_EQ(Rotulo(janela->Label13), "7");
    EXPECT_EQ(janela->ud_inc->maximum(), 7);
    EXPECT_TRUE(janela->ExibirEstrutura1->isChecked());
    EXPECT_TRUE(V().Exibir->ExibirDiagramas);
    EXPECT_FALSE(V().Exibir->ExibirRelatorio);
    EXPECT_TRUE(janela->cmb_diag->isEnabled());
    EXPECT_EQ(janela->cmb_diag->currentIndex(), 0);
}

TEST_F(PainelResultados, ScaleTrackBarGivesTheFactorAndTheLegend) {
    struct Caso {
        int posicao;
        int tipo; // 0 deformed shape, 1 a diagram
        float fator;
        const char* rotulo;
    };
    janela->ExibirResultados(2);
    // The cases sit on both sides of position 10, where the step changes: 9 gives 0.9, 10 gives 1
    // and 19 gives 10, while steps of a tenth would only reach 1.9. For the deformed shape the
    // factor is the same but the label reads ten times as much, so 0.9 shows as "9".
    for (const Caso& c : {Caso{1, 1, 0.1f, "0.1"}, Caso{9, 1, 0.9f, "0.9"}, Caso{10, 1, 1.0f, "1"},
                          Caso{19, 1, 10.0f, "10"}, Caso{9, 0, 0.9f, "9"}, Caso{10, 0, 1.0f, "10"},
                          Caso{1, 0, 0.1f, "1"}}) {
        janela->cmb_diag->setCurrentIndex(c.tipo);
        janela->tb_fat->setValue(c.posicao);
        janela->tb_fatChange();
        EXPECT_FLOAT_EQ(V().Exibir->FatorDiagrama, c.fator) << c.posicao;
        EXPECT_EQ(Rotulo(janela->lb_fat), c.rotulo) << c.posicao << " " << c.tipo;
        EXPECT_EQ(Rotulo(janela->Label3), c.tipo ? "10" : "100");
        // A diagram's scale starts at a tenth, drawn as a fraction: Label2 is underlined to make
        // the bar and Label5 sits below it. The deformed shape starts at the whole number 1, so
        // both the underline and the denominator go.
        EXPECT_EQ(janela->Label5->isHidden(), c.tipo == 0);
        EXPECT_EQ(janela->Label2->font().underline(), c.tipo != 0);
    }
    // The left end is a fraction: the numerator over its denominator, then the middle and the right.
    auto* grade = qobject_cast<QGridLayout*>(janela->Label2->parentWidget()->layout());
    ASSERT_NE(grade, nullptr);
    // Gives the row and column of a widget in the grid; the spans are read only because Qt's call
    // returns them too. A widget outside the layout leaves both values at -1, which matches none
    // of the cells expected below.
    const auto posicao = [&](QWidget* w) {
        int linha = -1, coluna = -1, linhas = 0, colunas = 0;
        grade->getItemPosition(grade->indexOf(w), &linha, &coluna, &linhas, &colunas);
        return std::pair{linha, coluna};
    };
    EXPECT_EQ(posicao(janela->Label2), (std::pair{0, 0}));
    EXPECT_EQ(posicao(janela->Label5), (std::pair{1, 0}));
    EXPECT_EQ(posicao(janela->Label4), (std::pair{0, 1}));
    EXPECT_EQ(posicao(janela->Label3), (std::pair{0, 2}));
}

TEST_F(PainelResultados, ReportsReplaceTheDrawingAndSaveAsRtf) {
    M().NomeArquivo = raiz + "/galpão.bw3";
    // A model never analysed has no report: the view names it.
    janela->ExibirResultados(1);
    EXPECT_TRUE(V().Exibir->ExibirRelatorio);
    EXPECT_FALSE(V().Exibir->ExibirDiagramas);
    EXPECT_FALSE(janela->memRelat->isHidden());
    EXPECT_TRUE(janela->pb_Janela->isHidden());
    EXPECT_TRUE(janela->Anlise1->isChecked());
    EXPECT_TRUE(janela->SB_SaveRel->isEnabled());
    EXPECT_FALSE(janela->SB_DMaximo->isEnabled());
    EXPECT_FALSE(janela->tb_fat->isEnabled());
    EXPECT_EQ(plat::QStringParaAnsi(janela->memRelat->toPlainText()),
              "O relatório de análise não foi encontrado.\nReanalise a estrutura para gerar um novo relatório.");

    // The second-order report that the analysis left is loaded.
    plat::DocumentoRico doc = plat::DocumentoRelatorio(12);
    doc.AdicionarParagrafo("1. RESULTADOS ANÁLISE NÃO LINEAR", 2);
    doc.AdicionarParagrafo("");
    doc.AdicionarParagrafo("Análise não linear: 3 ciclos");
    // The report has to be in the workspace folder under this name before ExibirResultados(6)
    // runs, because that call reads it from there.
    ASSERT_TRUE(plat::SalvarRvf(V().PastaWorkSpaceVista() + ArquivosAnalise::NomeBase + "2Ord.rvf", doc));
    janela->ExibirResultados(6);
    EXPECT_EQ(plat::QStringParaAnsi(janela->memRelat->toPlainText()),
              "1. RESULTADOS ANÁLISE NÃO LINEAR\n\nAnálise não linear: 3 ciclos");
    EXPECT_TRUE(janela->Anlise2Ord1->isChecked());

    // Saved under the name the user confirms, with ".rtf", replacing a file of that name.
    const std::string destino = raiz + "/relatório.rtf";
    // The old content is not a report, so if the save left this file alone, the text compared
    // below would not match. The name given to the dialog lacks ".rtf", which the save must add to
    // reach this same file.
    ASSERT_TRUE(plat::GravarArquivoInteiro(destino, "antigo"));
    ui.ResponderArquivo(raiz + "/relatório");
    janela->SB_SaveRelClick();
    const std::optional<plat::DocumentoRico> salvo = plat::CarregarDocumento(destino);
    ASSERT_TRUE(salvo);
    EXPECT_EQ(salvo->TextoPlano(), doc.TextoPlano());
    // The heading and the blank line under it stay with the text that follows, on paper too.
    std::string rtf;
    ASSERT_TRUE(plat::LerArquivoInteiro(destino, rtf));
    // Both search texts are plain ASCII, since accented letters are usually written as escapes in
    // RTF and would not be found as typed.
    const std::size_t titulo = rtf.find("RESULTADOS"), corpo = rtf.find("3 ciclos");
    ASSERT_NE(titulo, std::string::npos);
    // A missing mark makes rfind return npos, the largest size_t, so this comparison fails in that
    // case as well.
    EXPECT_LT(rtf.rfind("\\keepn", titulo), titulo);
    // The first \keepn after the heading's paragraph must also be the last one before the body,
    // which means exactly one between them, that of the blank line. With none, the right side
    // falls back to the heading's own mark; with two, the first and last differ. Either way the
    // positions are unequal.
    EXPECT_EQ(rtf.find("\\keepn", rtf.find("\\par", titulo) + 5), rtf.rfind("\\keepn", corpo));
    // The search starts at the last "\par" before the body text, which also matches "\pard", so
    // neither the body paragraph nor what follows it may carry the mark.
    EXPECT_EQ(rtf.find("\\keepn", rtf.rfind("\\par", corpo)), std::string::npos);

    // Back to the diagrams: the report goes away.
    janela->ExibirResultados(0);
    EXPECT_TRUE(V().Exibir->ExibirDiagramas);
    EXPECT_TRUE(janela->memRelat->isHidden());
    EXPECT_FALSE(janela->pb_Janela->isHidden());
    // The text is emptied as well as hidden, so no old report stays in the control.
    EXPECT_TRUE(janela->memRelat->toPlainText().isEmpty());
    EXPECT_TRUE(janela->ExibirEstrutura1->isChecked());
    EXPECT_FALSE(janela->SB_SaveRel->isEnabled());
    EXPECT_TRUE(janela->SB_DMaximo->isEnabled());
}

TEST_F(PainelResultados, DesignReportOptionsGoThroughTheToolFormAndCancelReturnsToTheDiagrams) {
    TFrm_Ferramentas ferramentas;
    // The window reaches the form through this global pointer. The form is a local of the test, so
    // the pointer is cleared again before the form is destroyed.
    Frm_Ferramentas = &ferramentas;
    int relatorios = 0;
    // The hook stands in for the model's own report and counts its calls, which shows that a
    // cancelled form builds no report at all.
    janela->Ganchos.RelatorioDimensionamento = [&](plat::DocumentoRico& d) {
        ++relatorios;
        d.AdicionarParagrafo("Dimensionamento");
    };
    // The answer is queued before the call because the form runs modally inside ExibirResultados.
    ui.Responder(plat::IDCANCEL);
    janela->ExibirResultados(5);
    EXPECT_EQ(ferramentas.Modo, 11);
    EXPECT_EQ(relatorios, 0);
    EXPECT_TRUE(V().Exibir->ExibirDiagramas);
    EXPECT_TRUE(janela->ExibirEstrutura1->isChecked());

    ui.Responder(plat::IDOK);
    janela->ExibirResultados(5);
    EXPECT_EQ(relatorios, 1);
    EXPECT_TRUE(V().Exibir->ExibirRelatorio);
    EXPECT_TRUE(janela->Dimensionamento1->isChecked());
    EXPECT_EQ(plat::QStringParaAnsi(janela->memRelat->toPlainText()), "Dimensionamento");
    Frm_Ferramentas = nullptr;
}

// Without a hook of the test's own, the page shows the model's design report with the items
// the tool form returned (every item: the design table and the quantities, empty here).
TEST_F(PainelResultados, DesignReportIsTheModelsOwn) {
    TFrm_Ferramentas ferramentas;
    Frm_Ferramentas = &ferramentas;
    // The item flags are set before the form opens, so that OK returns them all and both numbered
    // sections appear in the report.
    std::memset(M().TextoRelatorio + 50, 1, 50);
    ui.Responder(plat::IDOK);
    janela->ExibirResultados(5);
    Frm_Ferramentas = nullptr;
    EXPECT_TRUE(V().Exibir->ExibirRelatorio);
    EXPECT_TRUE(janela->Dimensionamento1->isChecked());
    const std::string texto = plat::QStringParaAnsi(janela->memRelat->toPlainText());
    EXPECT_NE(texto.find("Quelmar 3D / DIMENSIONAMENTO\nCliente: "), std::string::npos) << texto;
    // The line breaks around each heading require it to stand alone on its line with its number in
    // sequence.
    for (const char* t : {"\n1. DIMENSIONAMENTO\n", "\n2. QUADRO DE QUANTITATIVOS\n"})
        EXPECT_NE(texto.find(t), std::string::npos) << t << texto;
    EXPECT_NE(texto.find("Peso Total: 0 kgf"), std::string::npos) << texto;
}

TEST_F(PainelResultados, CombinationListKeepsItsChoiceAndHidesSecondOrderCopiesWithoutResults) {
    for (const char* nome : {"C1", "C2", "C1_NL"})
        M().AdicionarCombinacao(nome);
    // Index 2 is "C1_NL", the third combination counting from zero. It stays out of the list until
    // the model has second-order results, hence two entries first and three later.
    M().Combinacao(2)->GeradaSegundaOrdem = true;
    janela->ExibirResultados(4);
    EXPECT_EQ(janela->cmb_diag_comb->count(), 2);
    janela->cmb_diag_comb->setCurrentIndex(1);
    M().Analisado2Ordem = true;
    janela->ExibirResultados(4);
    EXPECT_EQ(janela->cmb_diag_comb->count(), 3);
    EXPECT_EQ(janela->cmb_diag_comb->currentIndex(), 1);
    EXPECT_TRUE(janela->Anlise2Ord1->isEnabled());
    // A choice past the new list is dropped.
    janela->cmb_diag_comb->setCurrentIndex(2);
    // The list shrinks from three entries to two, so index 2 no longer exists and nothing is left
    // selected.
    M().Analisado2Ordem = false;
    janela->ExibirResultados(4);
    EXPECT_EQ(janela->cmb_diag_comb->currentIndex(), -1);
}

TEST_F(PainelResultados, DeflectionChoiceShowsTheLegendAndWarnsOnce) {
    int avisos = 0, verificadas = 0;
    janela->Ganchos.AvisarFlecha = [&] { return ++avisos; };
    janela->Ganchos.VerificarFlechaCombinacao = [&](int) { ++verificadas; };
    M().AdicionarCombinacao("C1");
    janela->ExibirResultados(4);
    janela->ExibirResultados(2);
    // The same choice is made twice to tell the two hooks apart: the check runs each time, so
    // verificadas ends at 2, but the warning comes only the first time.
    for (int vez = 0; vez < 2; ++vez) {
        Resultado(7);
        EXPECT_TRUE(V().Exibir->VerificarFlecha);
        for (QWidget* w : janela->LegendaFlecha)
            EXPECT_FALSE(w->isHidden());
        // The casts give the three controls, which are of different classes, the single type that
        // a braced list in a range-for needs.
        for (QWidget* w : {static_cast<QWidget*>(janela->SB_DMaximo), static_cast<QWidget*>(janela->tb_fat),
                           static_cast<QWidget*>(janela->TrackBar1)})
            EXPECT_FALSE(w->isEnabled());
    }
    EXPECT_EQ(avisos, 1);
    EXPECT_EQ(verificadas, 2);
    // Leaving the deflection check must hide its legend and enable the controls it had disabled.
    // The values button then depends on the result: enabled for this diagram, disabled for entry
    // 0, the deformed shape.
    Resultado(5);
    EXPECT_FALSE(V().Exibir->VerificarFlecha);
    EXPECT_TRUE(janela->LegendaFlecha[0]->isHidden());
    EXPECT_TRUE(janela->SB_DMaximo->isEnabled());
    EXPECT_TRUE(janela->SpeedButton15->isEnabled());
    Resultado(0);
    EXPECT_FALSE(janela->SpeedButton15->isEnabled());
}

TEST_F(PainelResultados, AnimationRunsOverTheDeformedShapeAndStopsWhenItChanges) {
    janela->ExibirResultados(2);
    Resultado(0);
    janela->CheckBox1->setChecked(true);
    janela->CheckBox1Click();
    EXPECT_TRUE(janela->Timer1->isActive());
    EXPECT_EQ(janela->Timer1->interval(), 10);
    std::vector<float> fatores;
    // The ticks are called by hand, so the sequence does not depend on the event loop or the
    // clock.
    for (int i = 0; i < 6; ++i) {
        janela->Timer1Timer();
        fatores.push_back(V().FatorAnimacao);
    }
    // The factor climbs by 0.25 to 1 on the fourth tick, then turns back, so the fifth gives 0.75.
    // Quarters are exact in binary, which lets the floats be compared for equality.
    EXPECT_EQ(fatores, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f}));
    janela->TrackBar1->setValue(60);
    EXPECT_EQ(janela->Timer1->interval(), 60);

    Resultado(1); // another result: the next tick stops it
    janela->Timer1Timer();
    EXPECT_FALSE(janela->Timer1->isActive());
    EXPECT_FALSE(janela->CheckBox1->isChecked());
    // The last animated factor was 0.5; stopping must put it back to 1, or the drawing would stay
    // at half its scale.
    EXPECT_EQ(V().FatorAnimacao, 1.0f);
}

TEST_F(PainelResultados, ValuesButtonTogglesTheOptionAndItsDownState) {
    janela->ExibirResultados(2);
    Resultado(1);
    // The starting state is read, not assumed, so the test holds whatever the default of the
    // option is.
    const bool antes = V().Exibir->ValoresDiagramas != 0;
    janela->SpeedButton15Click();
    EXPECT_NE(V().Exibir->ValoresDiagramas != 0, antes);
    EXPECT_EQ(janela->SpeedButton15->isChecked(), !antes);
}

TEST_F(PainelResultados, NodeHintShowsDisplacementsOrReactions) {
    CListaLinhas& b = M().Geometria.Barras;
    CLinha* barra = b.Barra(b.AdicionarBarraCoordenadas(0, 0, 0, 300, 0, 0));
    CPonto* no = barra->NoFinal;
    // Node positions include the window's offset, while AtualizarDica takes a point without it.
    // The cursor at (41, 49) is therefore one pixel from this node at (40, 50) in each direction,
    // which must still count as a hit.
    no->TelaX = static_cast<float>(V().JanelaEsquerda + 40);
    no->TelaY = static_cast<float>(V().JanelaTopo + 50);
    // Moves the bar's other node far from the cursor, so only the end node can be found.
    barra->NoInicial->TelaX = barra->NoInicial->TelaY = -1000;
    janela->ExibirResultados(2);

    // Deformed shape: cm to mm, values below 0.01 mm read 0.
    M().DiagramaAtual.Tipo = 0;
    no->Deslocamentos[0] = 0.0004f; // 0.004 mm
    no->Deslocamentos[1] = -0.25f;
    no->Deslocamentos[2] = 0.0f;
    janela->AtualizarDica(41, 49);
    EXPECT_EQ(V().NoCursor, no);
    EXPECT_FALSE(janela->pnl_hint->isHidden());
    EXPECT_EQ(Rotulo(janela->lbl_no_des), "Nó 2");
    EXPECT_EQ(Rotulo(janela->lbl_reacoes[0]), "dx= 0mm");
    // The stored -0.25 cm times 10 gives -2.5 mm. The number goes through the window's own
    // formatter, so the check does not fix the number of decimals.
    EXPECT_EQ(Rotulo(janela->lbl_reacoes[1]), "dy= " + janela->FormatarValor(-2.5) + "mm");
    EXPECT_TRUE(janela->lbl_reacoes[3]->isHidden());

    // An internal-force diagram: the reactions of a restrained node, nothing for a free one.
    M().DiagramaAtual.Tipo = 6;
    janela->AtualizarDica(41, 49);
    EXPECT_TRUE(janela->pnl_hint->isHidden());
    // On a restrained direction the same array entry is shown as a reaction, so the 150 set next
    // appears as Fz in kgf with no conversion from cm to mm. Directions without a restraint read
    // 0, as My does below.
    no->Restricoes[2] = 1;
    no->Deslocamentos[2] = 150.0f;
    janela->AtualizarDica(41, 49);
    EXPECT_FALSE(janela->pnl_hint->isHidden());
    EXPECT_EQ(Rotulo(janela->lbl_no_des), "Reações Nó 2");
    EXPECT_EQ(Rotulo(janela->lbl_reacoes[2]), "Fz= " + janela->FormatarValor(150) + " kgf");
    EXPECT_EQ(Rotulo(janela->lbl_reacoes[4]), "My= 0 kgf.cm");

    // Away from every node, or off the diagrams, no hint.
    janela->AtualizarDica(200, 200);
    EXPECT_TRUE(janela->pnl_hint->isHidden());
    // Brings the hint back first, so that its absence after the report is shown, with the cursor
    // on the same spot, is due to the report.
    janela->AtualizarDica(41, 49);
    janela->ExibirResultados(1);
    janela->AtualizarDica(41, 49);
    EXPECT_TRUE(janela->pnl_hint->isHidden());

    // What the hint describes goes away with it: the report shown, another combination or
    // diagram, another page.
    const std::vector<std::pair<const char*, std::function<void()>>> mudancas = {
        {"report", [&] { janela->ExibirResultados(1); }},
        {"combination", [&] { janela->cmb_diag_combChange(); }},
        {"page", [&] { janela->MensagemGfx("PAGINA", "1"); }},
    };
    // Every round shows the diagrams and the hint again, because the change before it may have
    // left a report on screen. The page change comes last in the list, so no later round has to
    // return to the results page.
    for (const auto& [nome, mudar] : mudancas) {
        SCOPED_TRACE(nome);
        janela->ExibirResultados(2);
        M().DiagramaAtual.Tipo = 6;
        janela->AtualizarDica(41, 49);
        // Without this check a hint that never appeared would pass the test for having gone away.
        ASSERT_FALSE(janela->pnl_hint->isHidden());
        mudar();
        EXPECT_TRUE(janela->pnl_hint->isHidden());
    }
}

TEST_F(PainelResultados, ConfigureOpensTheDiagramOptionsOnTheView) {
    V().Exibir->EstiloDiagrama = 2;
    // The steps are queued first and run while SpeedButton3Click has the dialog open. Frm_Config
    // must point to that dialog during this time and be null once the click returns.
    ui.ResponderModal(plat::PassoDialogo([](QDialog& d) {
        auto& c = static_cast<TFrm_Config&>(d);
        EXPECT_EQ(Frm_Config, &c);
        // Style 2 is the borders button, and the lines button chosen below is stored as 1, so the
        // test covers both reading the options into the dialog and writing them back.
        EXPECT_TRUE(c.rb_bordas->isChecked());
        EXPECT_TRUE(c.pnl_geral->isHidden());
        c.rb_linhas->setChecked(true);
        c.Edit5->setText("30");
        c.Button1->click();
        return plat::IDOK;
    }));
    janela->SpeedButton3Click();
    EXPECT_EQ(Frm_Config, nullptr);
    EXPECT_EQ(V().Exibir->EstiloDiagrama, 1);
    EXPECT_EQ(V().Exibir->DistanciaEntreLinhasDiagrama, 30);
    // Cancel stores nothing.
    ui.ResponderModal(plat::PassoDialogo([](QDialog& d) {
        auto& c = static_cast<TFrm_Config&>(d);
        c.rb_solido->setChecked(true);
        c.Button2->click();
        return plat::IDCANCEL;
    }));
    janela->SpeedButton3Click();
    // The style is still the 1 stored by the first dialog, although another button was checked
    // before cancelling.
    EXPECT_EQ(V().Exibir->EstiloDiagrama, 1);
}

} // namespace

namespace {

// A results command's extremes reach the form of their kind, shown modally with the cells
// the command found; the form is the open one only while it shows.
TEST_F(PainelResultados, ExtremosDeUmComandoNoFormularioDoSeuTipo) {
    CGfx3D::SMaximosResultados grade = CGfx3D::NovosMaximos(CGfx3D::SMaximosResultados::SMaximas);
    grade.Celulas[5] = {"112.5", "1", "150"};
    std::string mostrado, aberto;
    ui.ResponderModal(plat::PassoDialogo([&](QDialog& d) {
        // The cast to a reference throws if another form was opened, so it also checks that the
        // kind of the extremes selected the right form.
        auto& f = dynamic_cast<TFrm_SMaximas&>(d);
        mostrado = f.Tabela.Celula(5, 0) + "|" + f.Tabela.Celula(5, 1) + "|" + f.Tabela.Celula(5, 2);
        // Reads the visible grid too, since the form's table could hold the value without it being
        // shown.
        aberto = plat::QStringParaAnsi(f.Grid_SMaximas->item(5, 0)->text());
        EXPECT_EQ(Frm_SMaximas, &f);
        return int(plat::IDOK);
    }));
    ASSERT_TRUE(V().OnMostrarMaximos);
    V().OnMostrarMaximos(grade);
    EXPECT_EQ(mostrado, "112.5|1|150");
    EXPECT_EQ(aberto, "112.5");
    EXPECT_EQ(Frm_SMaximas, nullptr);

    // The same callback with the other kind must open the other form, which shows that the choice
    // depends on the data passed and not on the previous call.
    grade = CGfx3D::NovosMaximos(CGfx3D::SMaximosResultados::DMaximo);
    grade.Celulas[2] = {"3.05", "2", "0"};
    ui.ResponderModal(plat::PassoDialogo([&](QDialog& d) {
        mostrado = dynamic_cast<TFrm_DMaximo&>(d).Tabela.Celula(2, 0);
        return int(plat::IDOK);
    }));
    V().OnMostrarMaximos(grade);
    EXPECT_EQ(mostrado, "3.05");
}

} // namespace
