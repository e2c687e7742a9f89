/*
 * Runs one analysis for a host program and reports the outcome back to it. ExecutarGo creates the
 * progress window; ExecutarAnalise asks for combinations and report options in two modal dialogs,
 * hands the choices to a TCalculos object and starts it. Messages from the run fill the window,
 * which can be closed once the run has ended. Finalizar then waits for the calculation, writes the
 * results to an answer file and passes the collected errors to the host. TCalculos points to data
 * of both dialogs, so they have to outlive it.
 */
#include "u_main.h"

#include "Thread.h"

#include "ArquivosAnalise.h"
#include "OperacoesHost.h"
#include "S_OpcoesModelo.h"

#include "Arquivos.h"
#include "Ini.h"
#include "Sistema.h"
#include "Texto.h"
#include "TextoQt.h"
#include "Ui.h"
#include "FormularioQt.h"

#include <QCloseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>
#include <QThread>

#include <cstring>
#include <vector>

namespace segora {

std::string BaseHost(const S_PlugInModule* plugIn) {
    if (!plugIn || !plugIn->HostOperacao.Funcao) return {};
    // The host copies without knowing the room; a path never comes near this size here.
    std::vector<char> buf(TamanhoCaminhoBase + 1, '\0');
    // The result is not tested: if the host writes nothing, the zeroed buffer yields an empty
    // path, which the functions below take as no work folder.
    plugIn->HostOperacao.Funcao(plugIn->HostOperacao.Contexto, 0, OP_LEITURA | OP_PASTA_ANALISE, buf.data());
    buf.back() = '\0';
    return std::string(buf.data());
}

std::string ArquivoResposta(const S_PlugInModule* plugIn) {
    // Beside the input set the host handed over: each run, and each user, has its own.
    const std::string base = BaseHost(plugIn);
    if (base.empty()) return {};
    return plat::JuntarCaminho(plat::ExtrairPasta(base), ArquivosAnalise::ArquivoResposta);
}

void GravarResposta(const S_PlugInModule* plugIn, const char* chave, bool valor) {
    const std::string arquivo = ArquivoResposta(plugIn);
    if (arquivo.empty()) return; // a host without a work folder reads no answer
    // Other sections and keys of the file stay as they are.
    plat::ArquivoIni ini(arquivo);
    ini.GravarTexto(ArquivosAnalise::SecaoResposta, chave, valor ? "1" : "0");
}

TFMain::TFMain(QWidget* dono) : QDialog(dono) {
    setObjectName("FMain");
    setWindowTitle(plat::AnsiParaQString("Análise 3D"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(460, 313);
    re_msg = new QTextEdit(this);
    re_msg->setObjectName("re_msg");
    re_msg->setReadOnly(true);
    re_msg->setGeometry(16, 16, 427, 217);
    pb_analise = new QProgressBar(this);
    pb_analise->setObjectName("pb_analise");
    pb_analise->setGeometry(16, 246, 427, 17);
    pb_analise->setRange(0, 18);
    pb_analise->setValue(0);
    pb_analise->hide();
    bit_continuar = new QPushButton(plat::AnsiParaQString("Continuar"), this);
    bit_continuar->setObjectName("bit_continuar");
    bit_continuar->setGeometry(145, 273, 75, 25);
    // The enabled state of this button also marks the end of the run: TerminouCalculos sets it,
    // and reject and closeEvent test it.
    bit_continuar->setEnabled(false);
    bit_continuar->setDefault(true);
    bit_parar = new QPushButton(plat::AnsiParaQString("Cancelar"), this);
    bit_parar->setObjectName("bit_parar");
    bit_parar->setGeometry(225, 273, 75, 25);
    bit_parar->setEnabled(false);
    connect(bit_continuar, &QPushButton::clicked, this, [this] { accept(); });
    connect(bit_parar, &QPushButton::clicked, this, [this] { bit_pararClick(); });
    const std::string icone = plat::PastaPrograma() + "Imagens/icone.ico";
    if (plat::ArquivoExiste(icone))
        setWindowIcon(QIcon(plat::CaminhoParaQString(icone)));
}

TFMain::~TFMain() {
    // Covers a window destroyed without an explicit Finalizar; after one, Calculos is empty and
    // nothing is written twice.
    Finalizar();
}

int TFMain::Operacao(int indice, int codigo, void* buffer) {
    if (!PlugIn || !PlugIn->HostOperacao.Funcao) return 0;
    return PlugIn->HostOperacao.Funcao(PlugIn->HostOperacao.Contexto, indice, codigo, buffer);
}

std::string TFMain::PastaTrabalho() {
    return BaseHost(PlugIn);
}

// One channel for text and for control of the bar, told apart by codigo. The bar codes return
// before any text is added; with MSG_BARRA_POSICAO the text is the number itself, so "7" moves the
// bar to 7.
void TFMain::EscreverMensagem(const std::string& texto, std::int32_t codigo) {
    switch (codigo) {
    case MSG_MOSTRAR_BARRA:
        pb_analise->show();
        return;
    case MSG_ESCONDER_BARRA:
        pb_analise->hide();
        return;
    case MSG_BARRA_MAXIMO_100:
        pb_analise->setMaximum(100);
        return;
    case MSG_BARRA_POSICAO:
        pb_analise->setValue(std::atoi(texto.c_str()));
        return;
    default:
        break;
    }
    if (codigo == MSG_ERRO) erros_.push_back(texto);
    QTextCharFormat formato;
    formato.setFontWeight(codigo == MSG_NEGRITO || codigo == MSG_ERRO ? QFont::Bold : QFont::Normal);
    formato.setForeground(codigo == MSG_ERRO ? QColor(Qt::red) : QColor(Qt::black));
    QTextCursor c(re_msg->document());
    c.movePosition(QTextCursor::End);
    // Asked before inserting, which changes the answer. The first message gets one new block and
    // later ones two, which leaves a blank line between messages.
    const bool vazio = re_msg->document()->isEmpty();
    if (!vazio) c.insertBlock();
    c.insertBlock();
    c.setCharFormat(formato);
    c.insertText(plat::AnsiParaQString(texto), formato);
    re_msg->setTextCursor(c);
    re_msg->ensureCursorVisible();
}

void TFMain::TerminouCalculos() {
    bit_continuar->setEnabled(true);
    bit_parar->setEnabled(false);
}

// PedirTermino is a request. close() goes through closeEvent, which refuses while Continuar is
// disabled, so a run that has not ended keeps its window.
void TFMain::bit_pararClick() {
    if (Calculos) Calculos->PedirTermino();
    QThread::msleep(1000);
    close();
}

// Escape reaches reject without passing closeEvent, so both test the same condition.
void TFMain::reject() {
    if (bit_continuar->isEnabled()) QDialog::reject();
}

void TFMain::closeEvent(QCloseEvent* e) {
    if (bit_continuar->isEnabled())
        QDialog::closeEvent(e);
    else
        e->ignore();
}

// Returns true once the calculation has been started and false when the options dialog was not
// confirmed; the caller shows this window only after true.
bool TFMain::ExecutarAnalise() {
    GravarResposta(PlugIn, ArquivosAnalise::ChaveSucesso, false);
    re_msg->clear();
    erros_.clear();
    EscreverMensagem("Módulo de cálculo Primora", MSG_NEGRITO);
    EscreverMensagem(std::string(96, '-'), MSG_NORMAL);

    Calculos = std::make_unique<TCalculos>();
    Calculos->AoTerminar([this] { TerminouCalculos(); });
    Calculos->HabilitarBotao = [this](bool e) { bit_parar->setEnabled(e); };
    Calculos->OnMensagem = [this](const std::string& t, std::int32_t c) { EscreverMensagem(t, c); };
    // Cleared before the dialog opens, because Finalizar records both flags even when the user
    // cancels and no run starts.
    Calculos->SucessoLinear = Calculos->SucessoSegundaOrdem = false;
    Calculos->PlugIn = PlugIn;
    Calculos->CaminhoBase = PastaTrabalho();

    // The run goes on only when the dialog was confirmed: it has then written the
    // combinations, their "_NL" copies and the options into the model.
    Opcoes = std::make_unique<TFrm_Analise>();
    Opcoes->DefinirNomeBase(Calculos->CaminhoBase);
    Opcoes->DefinirPlugIn(PlugIn);
    Opcoes->CarregarCombinacoes();
    plat::ExecutarModal(*Opcoes);
    if (Opcoes->Tag() != 1) return false;

    void* modelo = nullptr;
    // Read after the dialog, whose confirmation writes into this model. The host supplies the
    // address of its own structure; if there is none, TCalculos keeps the option values it was
    // created with.
    Operacao(0, OP_LEITURA | OP_ENDERECO_MODELO, &modelo);
    std::int32_t nos = 0;
    if (Operacao(0, OP_LEITURA | OP_NUM_NOS_ANALISE, &nos)) Calculos->NumNosAnalise = nos;
    if (const auto* op = static_cast<const S_OpcoesModelo*>(modelo)) {
        Calculos->EfeitoTemperatura = op->EfeitoTemperatura;
        Calculos->EstadoTemperatura = op->EstadoTemperatura;
        if (op->ApenasCabos) {
            // With cable effects alone, one cycle is set and no stiffness factor, whatever the
            // model holds: a stored MaxCiclos of 10 becomes 1.
            Calculos->MaxCiclos = 1;
            Calculos->AplicarFatorRigidez = false;
        } else {
            Calculos->MaxCiclos = op->MaxCiclos;
            Calculos->AplicarFatorRigidez = op->AplicarFatorRigidez != 0;
        }
        Calculos->ToleranciaConvergencia = op->ToleranciaConvergencia;
    }
    Calculos->TemCopiasSegundaOrdem = Opcoes->CopiasGeradas();
    // A pointer to the dialog's own list, not a copy, so Opcoes has to stay alive until the
    // calculation is over.
    Calculos->Hipoteses = &Opcoes->Combinacoes();

    // The report options: read from the host, shown, and written back however the form closes.
    Relatorio = std::make_unique<TFrel>(this);
    Relatorio->SecoesRelatorio = Calculos->SecoesRelatorio;
    Relatorio->CabecalhoCliente = Calculos->CabecalhoCliente;
    Relatorio->CabecalhoObra = Calculos->CabecalhoObra;
    Relatorio->CabecalhoTrabalho = Calculos->CabecalhoTrabalho;
    Relatorio->CabecalhoResponsavel = Calculos->CabecalhoResponsavel;
    // The second-order analysis restarts the report from the calculation thread: the host is
    // still called on the user-interface thread.
    Relatorio->HostOperacao = [this](int i, int c, void* b) {
        // r is filled through a reference and returned at once, so this relies on
        // ExecutarNaThreadInterface coming back after the call has been made.
        int r = 0;
        plat::ExecutarNaThreadInterface([&] { r = Operacao(i, c, b); });
        return r;
    };
    Calculos->Relatorio = Relatorio.get();
    Relatorio->IniciarRelatorio();
    // Loaded here too: a form answered without being shown (batch) closes with the host's choices.
    Relatorio->CarregarOpcoes();
    plat::ExecutarModal(*Relatorio);

    // Enabled before the start: done afterwards, it could switch the button on again when a short
    // run had already ended.
    bit_parar->setEnabled(true);
    Calculos->Iniciar();
    return true;
}

void TFMain::Finalizar() {
    if (Calculos) {
        Calculos->Esperar();
        GravarResposta(PlugIn, ArquivosAnalise::ChaveSucesso, Calculos->SucessoLinear);
        GravarResposta(PlugIn, ArquivosAnalise::ChaveSucessoSegundaOrdem, Calculos->SucessoSegundaOrdem);
        std::string descartadas;
        // The numbers are joined by commas without spaces: 3 and 7 become "3,7".
        for (int n : Calculos->CopiasDescartadas)
            descartadas += (descartadas.empty() ? "" : ",") + std::to_string(n);
        if (const std::string arquivo = ArquivoResposta(PlugIn); !arquivo.empty())
            plat::ArquivoIni(arquivo).GravarTexto(ArquivosAnalise::SecaoResposta,
                                                  ArquivosAnalise::ChaveDescartadasSegundaOrdem, descartadas);
        // Why the run failed, and what a run that succeeded warns of (a mechanism that the loads
        // do not move), also reach the host's messages, which outlive this window (and are all
        // that a batch run shows).
        if (PlugIn && PlugIn->HostMensagem.Funcao)
            for (const std::string& t : erros_)
                PlugIn->HostMensagem.Funcao(PlugIn->HostMensagem.Contexto, t.c_str());
        QThread::msleep(250);
        // Released ahead of Opcoes, since Hipoteses points into that dialog.
        Calculos.reset();
    }
    Opcoes.reset();
}

// FormHost is preferred and JanelaHost is the fallback; a null result gives a window without an
// owner.
QWidget* JanelaDona(const S_PlugInModule* plugIn) {
    if (!plugIn) return nullptr;
    // The host hands its main window (a QMainWindow, single inheritance) as an untyped slot.
    return static_cast<QWidget*>(plugIn->FormHost ? plugIn->FormHost : plugIn->JanelaHost);
}

void ExecutarGo(S_PlugInModule* plugIn) {
    SegundaOrdemPermitida = 1;
    // Recorded before the run can fail, so an abrupt end leaves a failure in the file and not the
    // result of an earlier run.
    GravarResposta(plugIn, ArquivosAnalise::ChaveSucesso, false);
    TFMain janela(JanelaDona(plugIn));
    janela.PlugIn = plugIn;
    bool falhou = false;
    try {
        if (janela.ExecutarAnalise()) plat::ExecutarModal(janela);
    } catch (...) {
        falhou = true;
    }
    if (falhou) {
        // The message box may throw as well; swallowing that lets Finalizar still wait for the
        // calculation and write the answer.
        try {
            plat::Ui().CaixaMensagem("Ocorreu um erro, revise toda a estrutura antes de proseguir. \n"
                                     " Caso o erro persista entre em contato com o suporte.",
                                     {}, plat::BotoesMsg::OK, plat::IconeMsg::Aviso);
        } catch (...) {
        }
    }
    // Reached after a normal, a cancelled and a failed run alike. It still uses plugIn, for the
    // answer file and the host's messages.
    janela.Finalizar();
}

} // namespace segora
