// The named requests through which the view drives the main window, the lookup of the
// window's components by name and the plain answers about them that the view asks for.
#include "U_Main3D.h"
#include "U_PainelPlanilha.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "Aplicacao.h"
#include "Texto.h"
#include "TextoQt.h"
#include "Ui.h"

namespace {

// The argument as a C-style decimal integer: leading blanks and a sign, up to the first
// non-digit; no digits (or no argument) give 0.
int InteiroC(const void* argumento) {
    // A null test comes first because atoi needs a real string. Text such as "12abc" gives 12 and
    // "abc" gives 0, so a caller cannot tell bad text from a true zero.
    const char* t = static_cast<const char*>(argumento);
    return t ? std::atoi(t) : 0;
}

// The strict conversion: the whole text an integer in range, else the conversion error.
int InteiroEstrito(const void* argumento) {
    // A null argument is treated as empty text, and empty text is refused below, so a missing
    // number throws here where InteiroC would give 0.
    const std::string texto = argumento ? static_cast<const char*>(argumento) : "";
    const std::string aparado = plat::Aparar(texto);
    // strtol sets errno on overflow but does not clear it on success; a leftover ERANGE from an
    // earlier call would otherwise refuse a good number.
    errno = 0;
    char* fim = nullptr;
    // With empty text strtol is not called and fim stays null, which is why the test below checks
    // for emptiness before it looks at *fim.
    const long valor = aparado.empty() ? 0 : std::strtol(aparado.c_str(), &fim, 10);
    // "12x" stops at the x and is refused. The INT_MIN and INT_MAX bounds matter where long is
    // wider than int: 3000000000 fits a 64-bit long without ERANGE, yet not an int.
    if (aparado.empty() || *fim != '\0' || errno == ERANGE || valor < INT_MIN || valor > INT_MAX)
        throw ErroConversao("'" + texto + "' não é um valor inteiro válido");
    return static_cast<int>(valor);
}

// The argument points to one raw byte, not to text: the string "1" would read as 49, the code of
// its character. Null reads as 0, that is, every bit off.
std::uint8_t Byte(const void* argumento) {
    return argumento ? *static_cast<const std::uint8_t*>(argumento) : 0;
}

// A toggle's down state or a menu item's tick, whichever the component is.
void Marcar(QObject* componente, bool marcado) {
    // A null component fails both casts, so a name that was not found does nothing here. QAction
    // needs its own branch because it is neither a button nor a widget.
    if (auto* a = qobject_cast<QAction*>(componente)) {
        // Checkable must come before the tick, since Qt ignores setChecked on an action or button
        // that is not checkable.
        a->setCheckable(true);
        a->setChecked(marcado);
    } else if (auto* b = qobject_cast<QAbstractButton*>(componente)) {
        b->setCheckable(true);
        b->setChecked(marcado);
    }
}

// Takes the same null or foreign components as Marcar and leaves them alone, so lookup results can
// be passed in unchecked.
void Habilitar(QObject* componente, bool habilitado) {
    if (auto* a = qobject_cast<QAction*>(componente))
        a->setEnabled(habilitado);
    else if (auto* w = qobject_cast<QWidget*>(componente))
        w->setEnabled(habilitado);
}

// -1 stands both for a list that does not exist and for one with no current row.
int LinhaSelecionada(const QListWidget* lista) {
    return lista ? lista->currentRow() : -1;
}

// A row outside the list clears the selection instead of keeping the old one: with three items, 3
// and -1 both end as -1. Signals are not blocked, so slots tied to the current row run if it
// changes.
void Selecionar(QListWidget* lista, int indice) {
    if (lista) lista->setCurrentRow(indice >= 0 && indice < lista->count() ? indice : -1);
}

} // namespace

QObject* TFrm_Main::ProcurarComponente(const std::string& nome) {
    // The window needs its own name here because findChildren lists descendants only and would not
    // return the window itself.
    if (nome == "FORM") return this;
    const QString n = plat::AnsiParaQString(nome);
    // The first component owned by the window of that exact name; an unnamed one counts as "".
    for (QObject* o : findChildren<QObject*>())
        if (o->objectName() == n) return o;
    // Null is an ordinary answer: Marcar, Habilitar and the qobject_cast calls of the query
    // methods all accept it.
    return nullptr;
}

// Three outcomes are kept apart: the selected text, an empty string for a list without a current
// row, and nullopt when the name belongs to no list or combo box.
std::optional<std::string> TFrm_Main::TextoSelecionado(const std::string& lista) {
    QObject* o = ProcurarComponente(lista);
    if (auto* l = qobject_cast<QListWidget*>(o)) {
        const QListWidgetItem* item = l->currentRow() >= 0 ? l->currentItem() : nullptr;
        return item ? plat::QStringParaAnsi(item->text()) : std::string();
    }
    if (auto* caixa = qobject_cast<QComboBox*>(o)) return plat::QStringParaAnsi(caixa->currentText());
    return std::nullopt;
}

// Unlike TextoSelecionado, this gives one answer, -1, for an unknown name, another kind of
// component and a list with nothing selected.
int TFrm_Main::IndiceSelecionado(const std::string& lista) {
    QObject* o = ProcurarComponente(lista);
    if (auto* l = qobject_cast<QListWidget*>(o)) return LinhaSelecionada(l);
    if (auto* caixa = qobject_cast<QComboBox*>(o)) return caixa->currentIndex();
    return -1;
}

// An unknown name and an empty list both count as 0.
int TFrm_Main::NumeroItens(const std::string& lista) {
    QObject* o = ProcurarComponente(lista);
    if (auto* l = qobject_cast<QListWidget*>(o)) return l->count();
    if (auto* caixa = qobject_cast<QComboBox*>(o)) return caixa->count();
    return 0;
}

bool TFrm_Main::PainelPlanilhaVisivel() {
    // isVisible also asks that the panel's ancestors be visible, so this is false while the window
    // itself is hidden.
    return Pan_Ext && Pan_Ext->isVisible();
}

void TFrm_Main::DefinirCorFundo(std::int32_t cor) {
    const QColor c = plat::ParaQColor(plat::Cor(cor));
    if (palette().color(QPalette::Window) == c) return; // no repaint for nothing
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, c);
    setPalette(paleta);
}

void TFrm_Main::EscalarJanela(int porcento) {
    // Multiplying before dividing keeps the percentage in integer arithmetic; porcento / 100 first
    // would be 0 for anything under 100. Calls compound and round down: a width of 1001 at 50
    // gives 500, and then at 200 gives 1000, not 1001.
    resize(width() * porcento / 100, height() * porcento / 100);
}

void TFrm_Main::DefinirLinhaComando(const std::string& texto) {
    Edi_Console->setText(plat::AnsiParaQString(texto));
}

void TFrm_Main::DefinirPainelStatus(int painel, const std::string& texto) {
    // Valid cells are 0 to 3; any other number is ignored.
    if (painel >= 0 && painel < 4) Status->Painel[painel]->setText(plat::AnsiParaQString(texto));
}

void TFrm_Main::ReiniciarAutoSave(int minutos, bool ativo) {
    constexpr int MinutoEmMilissegundos = 60000;
    // The interval is stored even when the timer is then stopped. The product fits an int up to
    // 35791 minutes.
    TimerAutoSave->setInterval(minutos * MinutoEmMilissegundos);
    if (ativo)
        TimerAutoSave->start();
    else
        TimerAutoSave->stop();
}

// Data flows one way, from the view and its model to the widgets. The order matters around step 4,
// whose commands can change the model's lists, so later steps reach them again through Gfx3D.
void TFrm_Main::AtualizarInterface() {
    if (!Gfx3D) return;
    CGfx3D& v = *Gfx3D;
    const CExibir& e = *v.Exibir;
    CModelo& m = *v.Modelo;

    // 1. The drawing panel takes the view's background colour (0x00BBGGRR).
    {
        QPalette p = pnl_central->palette();
        // The red byte is the lowest: 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF.
        p.setColor(QPalette::Window,
                   QColor(v.clFundo & 0xFF, (v.clFundo >> 8) & 0xFF, (v.clFundo >> 16) & 0xFF));
        pnl_central->setPalette(p);
        pnl_central->setAutoFillBackground(true);
    }

    // 2. Ticks and down states follow the display switches; components a page does not
    // have yet are passed over.
    const struct {
        // One switch may feed two components, which keeps a menu tick and a button in step: Eixos
        // sets both mnu_Eixos and SB_ExUCS. The table holds values, not references, so it is built
        // anew on each call.
        const char* componente;
        bool valor;
    } marcas[] = {
        {"mnu_Coordenadas", e.Coordenadas != 0},
        {"mnu_Eixos", e.Eixos != 0},
        {"SB_ExUCS", e.Eixos != 0},
        {"mnu_EixosLocais", e.EixosLocais != 0},
        {"SB_EixosLocais", e.EixosLocais != 0},
        {"SB_ExNumLig", e.NumLig != 0},
        {"SB_ExibirPercLig", e.PercentualLig != 0},
        {"SB_ExibirCoresLig", e.CorLig != 0},
        {"SpeedButton15", e.ValoresDiagramas != 0},
        {"SB_ViewTrav", e.Travamento != 0},
        {"mnu_MarcaPontos", e.MarcaPontos != 0},
        {"mnu_Sombra", e.Sombra != 0},
        {"SB_ExNumNo", e.NumNos != 0},
        {"mnu_NumNos", e.NumNos != 0},
        {"SB_ExNumBar", e.NumBarras != 0},
        {"mnu_NumBarras", e.NumBarras != 0},
        {"SpeedButton18", e.TipoBarras != 0},
        {"sb_dExibirCom", e.Combinadas != 0},
        {"sb_dExibirVM", e.VigasMistas != 0},
        {"SpeedButton24", e.Descontinuidades != 0},
        {"SpeedButton23", e.NosSR != 0},
        {"mnu_NomeBarras", e.Nomes != 0},
        {"SB_ExVinc", e.Vinculos != 0},
        {"mnu_ExVinculacao", e.Vinculos != 0},
        {"SB_ExMarcaNos", e.MarcaPontos != 0},
        {"SB_ExibirPerfil", e.NomePerfil != 0},
        {"SB_ExPercentagem", e.PercentualDim != 0},
        {"SpeedButton19", e.DimCor != 0},
        {"SB_Perfis", e.ExibirSecao != 0},
        // 6. The load panel's value buttons.
        {"SB_AcExQConc", e.ValorCC != 0},
        {"SB_AcExQDist", e.ValorCD != 0},
    };
    for (const auto& marca : marcas)
        Marcar(ProcurarComponente(marca.componente), marca.valor);

    // 3. The layers, the current one a visible, enabled layer.
    if (CB_Layers) {
        // Clearing and refilling would otherwise emit index changes, and their slots would act on
        // a half-filled list as if the user had chosen.
        const QSignalBlocker bloqueio(CB_Layers);
        CB_Layers->clear();
        CListaLayer& layers = m.Geometria.Layers;
        // Must run before GetLayerAtual is read below, since it settles which layer is current.
        layers.AjustarLayerAtual();
        for (CEntidade* ent : layers)
            CB_Layers->addItem(plat::AnsiParaQString(static_cast<CLayer*>(ent)->Nome));
        CB_Layers->setCurrentIndex(layers.GetLayerAtual());
        if (CB_Layers->count() < 2) CB_Layers->setCurrentIndex(0);
    }

    // 4. The stored views; a model without any gets its first one, the whole structure in 3D.
    if (CB_Vista) {
        // Read before clear(), which resets the index to -1.
        const int anterior = CB_Vista->currentIndex();
        {
            // The blocker ends with this inner block, so the combo box signals normally again
            // while the commands below run.
            const QSignalBlocker bloqueio(CB_Vista);
            CB_Vista->clear();
        }
        if (m.Geometria.Vistas.Count() == 0) {
            ExecutarComando("VISTA_3D");
            v.ExecutarComando("ADICIONAPRIMEIRAVISTA", plat::OrigemTeclado);
        }
        // The first view's command may have replaced the model's view list.
        const QSignalBlocker bloqueio(CB_Vista);
        CListaVistas& vistas = Gfx3D->Modelo->Geometria.Vistas;
        for (int i = 0; i < vistas.Count(); ++i)
            CB_Vista->addItem(plat::AnsiParaQString(vistas.Vista(i)->Nome));
        // The old position is kept only if it still exists. With 4 remembered and three views
        // left, this sets -1, and the next line turns that into the first view.
        CB_Vista->setCurrentIndex(anterior < CB_Vista->count() ? anterior : -1);
        if (CB_Vista->currentIndex() < 1) CB_Vista->setCurrentIndex(0);
    }

    // 5. The load states, the current one selected.
    {
        const CCarregamentos& c = Gfx3D->Modelo->Carregamentos;
        const QSignalBlocker bloqueio(LB_Acoes);
        LB_Acoes->clear();
        for (int i = 0; i < c.NumeroEstados(); ++i)
            LB_Acoes->addItem(plat::AnsiParaQString(c.NomeEstado(i)));
        // Without load states no row is set. With the signals blocked, restoring the current state
        // does not pass for a user's choice.
        if (c.NumeroEstados() > 0) LB_Acoes->setCurrentRow(c.GetEstadoAtual());
    }

    // 7. The design lists, each keeping its selection.
    Acionar(Ganchos.AtualizarListaCombinadas, "AtualizarListaCombinadas", -1);
    Acionar(Ganchos.AtualizarListaVM, "AtualizarListaVM", -1);
    Acionar(Ganchos.AtualizarListaGrupos, "AtualizarListaGrupos", -1);
    Acionar(Ganchos.AtualizarListaPilares, "AtualizarListaPilares", -1);

    // 8 and 9. Rigid diaphragms.
    cb_ExibirBarrasInv->setEnabled(cb_HabilitarDR->isChecked());
    cb_ExibirBarrasInv->setChecked(Gfx3D->Exibir->ExibirDR != 0);
    // The three buttons act on a chosen diaphragm, so they stay off while no row is selected.
    const bool diafragma = LinhaSelecionada(lbx_DR) >= 0;
    for (const char* botao : {"sb_delDR", "sb_addPts", "sb_delPts"})
        Habilitar(ProcurarComponente(botao), diafragma);
}

// Reads the view's Orto flag without changing it; a change of the flag shows in the buttons, the
// status cell and Pan_PlanoOrtho only once this has run.
void TFrm_Main::AtualizarOrto() {
    if (!Gfx3D) return;
    const bool orto = Gfx3D->Orto != 0;
    for (const char* botao : {"SB_Orbit", "SB_RotXP", "SB_RotXN", "SB_RotYP", "SB_RotYN", "SB_RotZP",
                              "SB_RotSN", "SpeedButton4", "SpeedButton8", "SpeedButton9", "SpeedButton10"})
        Habilitar(ProcurarComponente(botao), !orto);
    Status->Painel[1]->setText(orto ? plat::AnsiParaQString("Ortho") : QString());
    Pan_PlanoOrtho->setVisible(orto);
}

int TFrm_Main::PosicaoFatorDiagrama(float fator) {
    // The factor is kept in single precision: 0.9f is a little above 0.9 and still gives 9.
    const double f = fator;
    // The inverse of the scale in tb_fatChange: positions 1 to 9 mean 0.1 to 0.9, and 10 to 19
    // mean 1 to 10, so a factor of 4 gives 13. Rounding is needed because 0.7f times 10 falls just
    // under 7 and truncation would give 6. A factor between steps moves to a neighbour: 2.5 gives
    // 11.5, then 12, which reads back as 3.
    return static_cast<int>(std::lround(fator > 0.9f ? f + 9.0 : f * 10.0));
}

int TFrm_Main::MensagemGfx(const std::string& nome, const void* argumento) {
    // Only requests whose argument is text may read through this pointer; for UNDO_HABILITAR and
    // SHOWLINES_HABILITAR it addresses a single byte.
    const char* texto = static_cast<const char*>(argumento);
    // The spreadsheet panel answers its own requests (visibility, caption, cancel).
    if (int resultado = 0; PainelPlanilha && PainelPlanilha->Requisicao(nome, argumento, resultado))
        return resultado;
    // The match is exact, letter case included, as in "ATUALIZAR_FatDim".
    const auto e = [&nome](const char* pedido) { return nome == pedido; };

    if (e("CAPTION")) {
        setWindowTitle(plat::AnsiParaQString(plat::TituloAplicacao()));
    } else if (e("ATUALIZAR_FatDim")) {
        const float fator = Gfx3D ? Gfx3D->Exibir->FatorDiagrama : 1.0f;
        {
            // The slider's own signal is held back and tb_fatChange is called by hand afterwards.
            // It thus runs once even when the position does not change, a case in which setValue
            // emits nothing.
            const QSignalBlocker bloqueio(tb_fat);
            tb_fat->setValue(PosicaoFatorDiagrama(fator));
        }
        tb_fatChange();
    } else if (e("BOTAO_SALVAR")) {
        SB_Salvar->setEnabled(true);
    } else if (e("EXIBIRDR_CHECKBOX")) {
        return cb_HabilitarDR->isChecked() ? 1 : 0;
    } else if (e("PEGAR_DR_INDEX")) {
        return LinhaSelecionada(lbx_DR);
    } else if (e("PEGAR_CMB_INDEX")) {
        return LinhaSelecionada(lbx_cmb);
    } else if (e("PEGAR_GRUPODIM_INDEX")) {
        return LinhaSelecionada(lbx_grupos);
    } else if (e("PEGAR_pc_DimEsq_INDEX")) {
        return pc_DimEsq->currentIndex();
    } else if (e("PEGAR_pc_Result_esq_INDEX")) {
        return pc_Result_esq->currentIndex();
    } else if (e("PEGAR_PILARDIM_INDEX")) {
        return LinhaSelecionada(lb_B1B2);
    } else if (e("PEGAR_VM_INDEX")) {
        const int i = LinhaSelecionada(lbx_vm);
        if (i < 0) return -1;
        // Items read "VM " + number: the number after the first two characters.
        const std::string item = plat::QStringParaAnsi(lbx_vm->item(i)->text());
        // For "VM 12" the remaining text is " 12"; atoi skips the blank and gives 12. The answer
        // is the number shown, not the row.
        return item.size() > 2 ? std::atoi(item.c_str() + 2) : 0;
    } else if (e("SETAR_CMB_INDEX")) {
        // Text without digits, or no argument, reads as 0 and therefore selects the first row;
        // "-1" clears the selection.
        Selecionar(lbx_cmb, InteiroC(argumento));
    } else if (e("SETAR_GRUPODIM_INDEX")) {
        Selecionar(lbx_grupos, InteiroC(argumento));
    } else if (e("SETAR_PILARDIM_INDEX")) {
        Selecionar(lb_B1B2, InteiroC(argumento));
    } else if (e("SETAR_VM_INDEX")) {
        // Takes a row, whereas PEGAR_VM_INDEX answers the number in the item's text.
        Selecionar(lbx_vm, InteiroC(argumento));
    } else if (e("ATUALIZAR_LISTA_CMB")) {
        // A bad number throws before the hook is called, so the list stays as it was and the
        // caller gets the exception.
        const int indice = InteiroEstrito(argumento);
        Acionar(Ganchos.AtualizarListaCombinadas, "AtualizarListaCombinadas", indice);
    } else if (e("ATUALIZAR_LISTA_VM")) {
        const int indice = InteiroEstrito(argumento);
        Acionar(Ganchos.AtualizarListaVM, "AtualizarListaVM", indice);
    } else if (e("CMD_CONSOLE")) {
        DefinirPrompt(texto ? texto : "");
    } else if (e("UNDO_HABILITAR")) {
        // Bit 0 undo, bit 1 redo, bit 3 undo and redo switched on.
        const std::uint8_t b = Byte(argumento);
        // 9 is bits 0 and 3, 10 is bits 1 and 3. A byte of 11 enables both buttons, 9 only undo,
        // and 3 neither, because bit 3 is clear.
        SB_Undo->setEnabled((b & 9) == 9);
        SB_Redo->setEnabled((b & 10) == 10);
    } else if (e("UPDATE_IHM")) {
        AtualizarInterface();
    } else if (e("RESIZE")) {
        FormResize();
    } else if (e("PAGINA")) {
        MudarPagina(InteiroC(argumento));
    } else if (e("AX_XY")) {
        SB_XYClick();
    } else if (e("AX_XZ")) {
        SB_XZClick();
    } else if (e("AX_ZY")) {
        SB_ZYClick();
    } else if (e("GRIDSEL")) {
        Acionar(Ganchos.GridSelectCell, "GridSelectCell");
    } else if (e("ADDMRU")) {
        AdicionarMRU(texto ? texto : "");
    } else if (e("UPDATE_ORTHO")) {
        AtualizarOrto();
    } else if (e("SHOWLINES_HABILITAR")) {
        SB_Mostrar->setEnabled(Byte(argumento) != 0);
    } else if (e("REDEFINIR_HABILITAR")) {
        // No effect.
    } else if (e("DELETAR_VM")) {
        const int i = LinhaSelecionada(lbx_vm);
        if (i < 0 || i >= lbx_vm->count() || !Gfx3D) return 0;
        // The beams after it move up a place, under a plug-in that names them by their places.
        if (Gfx3D->RecusarTrocaDoModelo()) return 0;
        // Saved after the refusals and before the first change, so a refused request leaves no
        // undo step and an accepted one can be taken back.
        Gfx3D->SalvarDesfazer();
        Gfx3D->Modelo->Atualizar(false);
        // The deletion needs the beam's place in the model, which the list row does not give: the
        // number is read from the selected item and the next hook turns it into a position.
        const int numero = MensagemGfx("PEGAR_VM_INDEX", nullptr);
        const int posicao = Acionar(Ganchos.BuscarVigaMista, "BuscarVigaMista", numero);
        if (posicao >= 0) Acionar(Ganchos.ExcluirVigaMista, "ExcluirVigaMista", posicao);
        // The argument is text because this request parses it. The list is refreshed even when no
        // beam was found.
        MensagemGfx("ATUALIZAR_LISTA_VM", "-1");
        Gfx3D->AtualizarTela();
    } else if (e("UPDATE_DIAG")) {
        if (!Gfx3D) return 0;
        CGfx3D& v = *Gfx3D;
        // With diagrams off there is nothing to read; the view is only redrawn.
        if (!v.Exibir->ExibirDiagramas) {
            v.AtualizarTela();
            return 0;
        }
        // The diagram is read before the scale is applied and the view drawn, so the drawing uses
        // the chosen combination and type.
        LerDiagrama(cmb_diag_comb->currentIndex(), cmb_diag->currentIndex());
        tb_fatChange();
        v.AtualizarTela();
        // Entry 0 is the deformed shape, for which the values button stays off.
        Habilitar(ProcurarComponente("SpeedButton15"), cmb_diag->currentIndex() != 0);
        for (const char* botao : {"SB_DMaximo", "SB_SMaximas", "SpeedButton3"})
            Habilitar(ProcurarComponente(botao), true);
        if (isVisible()) Edi_Console->setFocus();
    } else {
        // An unknown name is shown to the user and still answers 0, as do requests that only act,
        // so 0 does not prove that anything was done.
        plat::Ui().MostrarMensagem("Erro\n\nMensagem desconhecida: " + nome);
    }
    return 0;
}
