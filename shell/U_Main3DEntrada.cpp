// The main window's input and output: the message window, the command line, the pointer on
// the drawing box, the scroll bars, the general buttons and menus and the close query.
#include "U_Main3D.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>

#include <cstdlib>

#include "Texto.h"
#include "TextoQt.h"
#include "U_AboutBox.h"
#include "FormularioQt.h"

namespace {

constexpr int MaximoLinhasMensagem = 10000;

// The project file commands answer whether a project was opened or saved: a dialog the user
// cancelled, or a save that failed and said why, is no text out of context.
bool ComandoDeProjeto(const std::string& texto) {
    for (const char* nome : {"open_new", "open", "save", "saveas"})
        if (plat::IguaisSemCaixa(texto, nome)) return true;
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Message window

void TFrm_Main::RecusarComando(const std::string& mensagem) {
    if (AoRecusarComando) AoRecusarComando(mensagem);
}

void TFrm_Main::EscreverMensagem(const std::string& texto) {
    if (AoEscreverMensagem) AoEscreverMensagem(texto);
    QTextDocument* doc = Mem_Text->document();
    if (doc->blockCount() > MaximoLinhasMensagem) {
        QTextCursor c(doc->firstBlock());
        c.select(QTextCursor::BlockUnderCursor);
        c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor); // its line end
        c.removeSelectedText();
    }
    if (Gfx3D && !Gfx3D->Exibir->EcoMensagens) return;
    // An empty memo has one empty line: the first text takes it.
    const bool vazio = doc->isEmpty();
    if (!texto.empty() && texto[0] == '\b') {
        QTextCursor c(doc);
        c.movePosition(QTextCursor::End);
        c.insertText(plat::AnsiParaQString(std::string_view(texto).substr(1)));
    } else if (vazio && !Mem_Text->property("TemLinha").toBool()) {
        QTextCursor c(doc);
        c.insertText(plat::AnsiParaQString(texto));
    } else {
        QTextCursor c(doc);
        c.movePosition(QTextCursor::End);
        c.insertBlock();
        c.insertText(plat::AnsiParaQString(texto));
    }
    Mem_Text->setProperty("TemLinha", true);
    Mem_Text->verticalScrollBar()->setValue(Mem_Text->verticalScrollBar()->maximum());
}

// ---------------------------------------------------------------------------------------------
// Command line

void TFrm_Main::Edi_ConsoleKeyPress(char& tecla) {
    if (!Gfx3D) return;
    if (tecla == ' ' || tecla == '\r') {
        tecla = 0;
        // A letter Windows-1252 lacks would become '?': the line would run another text (a file
        // name would name another file).
        if (!plat::CabeEmAnsi(Edi_Console->text())) {
            EscreverMensagem("A linha contém caracteres que o programa não pode usar: não executada.");
            return;
        }
        const std::string linha = plat::QStringParaAnsi(Edi_Console->text());
        const std::string texto = plat::Aparar(linha);
        if (!texto.empty()) {
            Gfx3D->Flags.AceitaComandos = 0;
            Edi_Console->clear();
            Gfx3D->Flags.AceitaComandos = 1;
        }
        // The line runs in its turn: a waiting prompt takes it as its answer.
        plat::Entradas().Enviar(plat::Entrada::ComandoTexto(texto));
    } else if (tecla == 27) {
        plat::Entrada esc;
        esc.Tipo = plat::TipoEntrada::Esc;
        plat::Entradas().Enviar(esc);
        Edi_Console->clear();
        tecla = 0;
    }
}

void TFrm_Main::Edi_ConsoleKeyDown(int teclaQt) {
    if (!Gfx3D) return;
    if (teclaQt == Qt::Key_F8)
        plat::Entradas().Enviar(plat::Entrada::ComandoTexto("_F8"));
    else if (teclaQt == Qt::Key_F9)
        plat::Entradas().Enviar(plat::Entrada::ComandoTexto("_F9"));
}

void TFrm_Main::ProcessarEntrada(const plat::Entrada& e) {
    using plat::TipoEntrada;
    if (!Gfx3D) return;
    switch (e.Tipo) {
    case TipoEntrada::Texto: {
        // F8 and F9 reach the interpreter straight.
        if (e.Texto == "_F8" || e.Texto == "_F9") {
            Gfx3D->ExecutarComando(e.Texto, plat::OrigemTeclado);
            break;
        }
        const std::string enviado = e.Texto.empty() ? "ENTER" : e.Texto;
        const int r = ExecutarComando(enviado);
        if (r == 0 && !ComandoDeProjeto(enviado) && plat::QStringParaAnsi(Label1->text()) == "Comando:") {
            EscreverMensagem("Comando fora de contexto: " + plat::MaiusculasAnsi(e.Texto));
            if (AoComandoRecusado) AoComandoRecusado(e.Texto);
        }
        break;
    }
    case TipoEntrada::Esc:
        Gfx3D->ExecutarComando("CANCELAR", plat::OrigemTeclado);
        break;
    case TipoEntrada::Botao:
        ExecutarComando(e.Texto);
        break;
    case TipoEntrada::Pressionar:
    case TipoEntrada::Soltar: {
        const plat::BotaoMouse b = e.Botao == plat::BotaoEntrada::Direito ? plat::BotaoMouse::Direito
                                   : e.Botao == plat::BotaoEntrada::Meio  ? plat::BotaoMouse::Meio
                                                                          : plat::BotaoMouse::Esquerdo;
        if (e.Tipo == TipoEntrada::Pressionar)
            FormMouseDown(b, 0, e.X, e.Y);
        else
            FormMouseUp(b, 0, e.X, e.Y);
        break;
    }
    case TipoEntrada::Mover:
        FormMouseMove(0, e.X, e.Y);
        break;
    case TipoEntrada::Tarefa:
        if (e.Tarefa) e.Tarefa();
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Pointer

void TFrm_Main::FormMouseDown(plat::BotaoMouse botao, unsigned shift, int x, int y) {
    PontoPressionado = {x, y};
    if (!Gfx3D) return;
    CGfx3D& v = *Gfx3D;
    sComando& c = v.Comando;
    if (botao == plat::BotaoMouse::Direito) {
        c.BotaoMouse = 16;
        v.ExecutarComando("ENTER", plat::OrigemMouse);
        v.Redesenhar();
    } else if (botao == plat::BotaoMouse::Meio) {
        v.SuspenderComando();
        c.RespostaX = static_cast<float>(x);
        c.RespostaY = static_cast<float>(y);
        c.Estado = ecPan;
        v.ExecutarComando("PAN_MOUSE_ATIVAR", plat::OrigemMouse);
        v.Redesenhar();
    } else {
        c.BotaoMouse = 32;
        PontoAnterior = {x, y};
        if (c.Estado == ecOrbitar)
            FormMouseMove(shift | plat::EstadoShift::Left, x, y);
        else
            v.ExecutarComando(std::to_string(x) + "," + std::to_string(y), plat::OrigemMouse);
    }
    if (!Gfx3D) return;
    Gfx3D->Comando.BotaoMouse = 0;
    if (botao == plat::BotaoMouse::Esquerdo)
        Gfx3D->RedesenharAposPressionar();
    else
        Gfx3D->Redesenhar();
}

void TFrm_Main::FormMouseMove(unsigned shift, int x, int y) {
    if (!Gfx3D) return;
    CGfx3D& v = *Gfx3D;
    v.UltimoMouse = {x, y};
    const bool orbita = v.Comando.Estado == ecOrbitar;
    if (orbita) {
        if (shift & plat::EstadoShift::Left) {
            TimerDesenhoTexto->stop();
            TimerDesenhoTexto->start();
            v.Exibir->DesenharTextos = 0;
        }
        v.OrbitarMouse(shift, PontoPressionado.X, PontoPressionado.Y, PontoAnterior.X, PontoAnterior.Y, x, y);
    }
    PontoAnterior = {x, y};
    if (orbita) {
        v.AtualizarTela();
    } else {
        v.ExibirBuffer();
        AtualizarDica(x - v.JanelaEsquerda, y - v.JanelaTopo);
    }
}

void TFrm_Main::FormMouseUp(plat::BotaoMouse botao, unsigned, int x, int y) {
    if (!Gfx3D) return;
    CGfx3D& v = *Gfx3D;
    v.Exibir->DesenharTextos = 1;
    if (botao == plat::BotaoMouse::Esquerdo) {
        v.ExecutarComando("__MUP," + std::to_string(x) + "," + std::to_string(y), plat::OrigemMouse);
    } else if (botao == plat::BotaoMouse::Meio && v.Comando.Estado == ecPan) {
        v.Comando.RespostaZ = static_cast<float>(x);
        v.Comando.Reais[0] = static_cast<float>(y);
        v.ExecutarComando("PAN_MOUSE_DESATIVAR", plat::OrigemMouse);
        v.AtualizarTela();
        v.ReativarComando();
    }
}

// ---------------------------------------------------------------------------------------------
// Scroll bars

namespace {

int PassoRolagem(TFrm_Main::CodigoRolagem codigo) {
    switch (codigo) {
    case TFrm_Main::LinhaAcima:
        return 10;
    case TFrm_Main::LinhaAbaixo:
        return -10;
    case TFrm_Main::PaginaAcima:
        return 50;
    case TFrm_Main::PaginaAbaixo:
        return -50;
    default:
        return 0;
    }
}

} // namespace

void TFrm_Main::Scr_HorScroll(CodigoRolagem codigo, int& posicao) {
    if (!Gfx3D) return;
    Gfx3D->OrigemX += PassoRolagem(codigo);
    if (codigo == FimRolagem) posicao = 1;
    Gfx3D->AtualizarTela();
}

void TFrm_Main::Scr_VertScroll(CodigoRolagem codigo, int& posicao) {
    if (!Gfx3D) return;
    Gfx3D->OrigemY += PassoRolagem(codigo);
    if (codigo == FimRolagem) posicao = 1;
    Gfx3D->AtualizarTela();
}

// ---------------------------------------------------------------------------------------------
// Buttons and menus of the general commands

bool TFrm_Main::VistaBloqueada() const {
    return !Gfx3D || Gfx3D->ObterCursor() == -20;
}

void TFrm_Main::SB_NovoClick() {
    if (VistaBloqueada()) return;
    // Refused while a plug-in runs: the model keeps its name and nothing is asked.
    if (Gfx3D->RecusarTrocaDoModelo()) return;
    ExecutarComando("NEW");
    // A cancelled question keeps the model and its name.
    if (Gfx3D->Alterado()) return;
    Gfx3D->Modelo->NomeArquivo.clear();
    AdicionarMRU("");
    // A drawing chosen here names no project: the generator needs one.
    if (ExecutarComando("SaveAs") == 1 && !Gfx3D->Modelo->NomeArquivo.empty()) {
        SairSemProjeto();
        Gfx3D->AbrirGeradorEstrutura();
    } else {
        EntrarSemProjeto();
        setCursor(Qt::WaitCursor);
    }
}

void TFrm_Main::SB_AbrirClick() {
    if (VistaBloqueada()) return;
    if (ExecutarComando("OPEN") != 0) {
        AdicionarMRU(Gfx3D->Modelo->NomeArquivo);
        Gfx3D->AtualizarTitulo(Gfx3D->Modelo->NomeArquivo);
    }
}

void TFrm_Main::SB_SalvarClick() {
    if (VistaBloqueada()) return;
    if (ExecutarComando("SAVE") != 0) {
        AdicionarMRU(Gfx3D->Modelo->NomeArquivo);
        Gfx3D->AtualizarTitulo(Gfx3D->Modelo->NomeArquivo);
    }
}

void TFrm_Main::mnu_SalvarComoClick() {
    if (!Gfx3D) return;
    if (ExecutarComando("SAVEAS") != 0) {
        AdicionarMRU(Gfx3D->Modelo->NomeArquivo);
        Gfx3D->AtualizarTitulo(Gfx3D->Modelo->NomeArquivo);
    }
}

void TFrm_Main::SB_ZoomEnqClick() {
    if (!VistaBloqueada()) ExecutarComando("ZEN");
}

void TFrm_Main::SB_ZoomInClick() {
    if (!VistaBloqueada()) ExecutarComando("ZIN");
}

void TFrm_Main::SB_ZoomOutClick() {
    if (!VistaBloqueada()) ExecutarComando("ZOUT");
}

void TFrm_Main::SB_XYClick() {
    ExecutarComando("PROJ_XY");
}

void TFrm_Main::SB_XZClick() {
    ExecutarComando("PROJ_XZ");
}

void TFrm_Main::SB_ZYClick() {
    ExecutarComando("PROJ_YZ");
}

void TFrm_Main::SpeedButton10Click() {
    ExecutarComando("VISTA_3D");
}

void TFrm_Main::mnu_EixosClick() {
    if (VistaBloqueada()) return;
    Gfx3D->Exibir->Eixos = Gfx3D->Exibir->Eixos ? 0 : 1;
    Gfx3D->Redesenhar();
    MensagemGfx("UPDATE_IHM", nullptr);
}

void TFrm_Main::mnu_MarcaPontosClick() {
    if (VistaBloqueada()) return;
    // The menu's check leads; the button and the option follow it.
    const bool marcado = !Gfx3D->Exibir->MarcaPontos;
    mnu_MarcaPontos->setChecked(marcado);
    SB_ExMarcaNos->setChecked(marcado);
    Gfx3D->Exibir->MarcaPontos = marcado ? 1 : 0;
    Gfx3D->Redesenhar();
    MensagemGfx("UPDATE_IHM", nullptr);
}

void TFrm_Main::mnu_CoordenadasClick() {
    if (!Gfx3D) return;
    const bool marcado = !Gfx3D->Exibir->Coordenadas;
    mnu_Coordenadas->setChecked(marcado);
    Gfx3D->Exibir->Coordenadas = marcado ? 1 : 0;
    Gfx3D->Redesenhar();
    MensagemGfx("UPDATE_IHM", nullptr);
}

void TFrm_Main::mnu_CentralizarClick() {
    if (Gfx3D) Gfx3D->ExecutarComando("__CENTER", plat::OrigemMouse);
}

void TFrm_Main::mnu_SairClick() {
    close();
}

void TFrm_Main::mnu_SobreBW3DClick() {
    TFrm_AboutBox caixa(nullptr);
    plat::ExecutarModal(caixa);
}

// ---------------------------------------------------------------------------------------------
// Close query

bool TFrm_Main::FormCloseQuery() {
    if (!Gfx3D) return true;
    // A plug-in's waiting prompt is left as it is: after Cancel the user goes on answering it.
    const bool plugin = Gfx3D->Flags.PluginAtivo != 0;
    if (!plugin) {
        Gfx3D->ExecutarComando("CANCELAR", plat::OrigemTeclado);
        Gfx3D->ExecutarComando("CANCELAR", plat::OrigemTeclado);
    }
    // What a running plug-in added counts before its run ends and marks the model.
    if (Gfx3D->Alterado() || Gfx3D->AlteradoPeloPlugin()) {
        const plat::Botao r =
            plat::Ui().CaixaMensagem("A estrutura foi alterada.\n\nDeseja salvar as alterações?",
                                     "Quelmar 3D", plat::BotoesMsg::YesNoCancel, plat::IconeMsg::Pergunta);
        // Cancel keeps the window, also while a plug-in runs; after Yes only a save that
        // succeeded lets it close, so no change is lost.
        if (r == plat::IDCANCEL || r == plat::IDNENHUM) {
            if (Tag == -3) Tag = 0;
            return false;
        }
        if (r == plat::IDYES && ExecutarComando("SAVE") == 0) {
            if (Tag == -3) Tag = 0;
            return false;
        }
    }
    // A plug-in's code is on the stack: nothing can be torn down under it.
    if (plugin) std::_Exit(0);
    return true;
}
