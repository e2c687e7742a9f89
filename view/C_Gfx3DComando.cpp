// Command state: setting and ending it, parking a command under a transparent view command
// and bringing it back, the prompt label, named requests, the input pump and the command
// queue, the drawing-box cursor and the modified flag.
#include "C_Gfx3D.h"

#include <QWidget>

#include <algorithm>
#include <cstring>
#include <utility>

#include "Cursores.h"
#include "FilaEntrada.h"

namespace {

constexpr std::int32_t CursorNormal = 2;

// The fields a suspension parks and a resumption brings back. The mouse button, the name slot
// and the suspension flag itself stay with the running record.
void CopiarCamposSuspensao(sComando& destino, const sComando& origem) {
    destino.MascaraTiposBarra = origem.MascaraTiposBarra;
    destino.Reservado2 = origem.Reservado2;
    destino.Estado = origem.Estado;
    destino.Passo = origem.Passo;
    destino.MascaraEntrada = origem.MascaraEntrada;
    destino.TipoResposta = origem.TipoResposta;
    destino.RespostaInteira = origem.RespostaInteira;
    std::memcpy(destino.Parametros, origem.Parametros, sizeof destino.Parametros);
    destino.ContadorPrompts = origem.ContadorPrompts;
    destino.BarrasSelecionaveis = origem.BarrasSelecionaveis;
    destino.NosSelecionaveis = origem.NosSelecionaveis;
    destino.RespostaX = origem.RespostaX;
    destino.RespostaY = origem.RespostaY;
    destino.RespostaZ = origem.RespostaZ;
    std::memcpy(destino.Reais, origem.Reais, sizeof destino.Reais);
}

} // namespace

void CGfx3D::DefinirEstado(std::int32_t estado, std::int32_t passo, std::uint32_t mascara,
                           std::int32_t tipo) {
    Comando.Estado = estado;
    Comando.Passo = passo;
    Comando.MascaraEntrada = mascara;
    Comando.TipoResposta = tipo;
    Comando.BarrasSelecionaveis = (mascara & (EntradaComando::Barras | EntradaComando::UmaBarra)) != 0;
    Comando.NosSelecionaveis = (mascara & (EntradaComando::Nos | EntradaComando::UmNo)) != 0;
    if (estado == 0 && passo == 0 && mascara == 0 && tipo == 0) {
        DefinirElastico(0, 0, 0);
        // A view command that returns to idle ends its suspension: the parked prompt waits again.
        if (Comando.Suspenso) ReativarComando();
    }
}

bool CGfx3D::Ocioso() const {
    return Comando.Estado == 0 && Comando.Passo == 0 && Comando.MascaraEntrada == 0 &&
           Comando.TipoResposta == 0;
}

void CGfx3D::DefinirPrompt(std::string_view texto) {
    std::string rotulo(texto);
    // The question keeps its words; only its ending becomes the label's one colon.
    if (!rotulo.empty() && rotulo.back() == '.')
        rotulo.back() = ':';
    else if (rotulo.empty() || rotulo.back() != ':')
        rotulo += ':';
    EnviarMensagemGfx("CMD_CONSOLE", rotulo.c_str());
}

void CGfx3D::EnviarMensagemGfx(const std::string& nome, const void* argumento) {
    if (OnMensagemGfx) OnMensagemGfx(nome, argumento);
}

void CGfx3D::ProcessarMensagem() {
    // What the user does while a command waits is not that command's own refusal.
    struct Pausa {
        bool*& pedido;
        bool* guardado;
        explicit Pausa(bool*& p) : pedido(p), guardado(std::exchange(p, nullptr)) {}
        ~Pausa() { pedido = guardado; }
    } pausa(recusaDoPedido_);
    plat::Entradas().ProcessarUma();
}

void CGfx3D::ProcessarFilaComandos() {
    ProcessarMensagem();
    if (FilaComandos.Count() == 0 || !Ocioso()) return;
    // Taken out before it runs: the command may empty the queue itself.
    const std::string texto = FilaComandos[0];
    FilaComandos.Delete(0);
    ExecutarComando(texto, plat::OrigemTeclado);
    DefinirEstado(0, 0, 0, 0);
}

void CGfx3D::SuspenderComando() {
    if (ComandoSuspenso.Estado != 0 || Comando.Estado <= 0) return;
    MensagemSuspensa = UltimaMensagem;
    CopiarCamposSuspensao(ComandoSuspenso, Comando);
    Comando.Suspenso = 1;
    ElasticoSuspenso.Modo = Exibir->ModoElastico;
    ElasticoSuspenso.AncoraX = Exibir->AncoraX;
    ElasticoSuspenso.AncoraY = Exibir->AncoraY;
    ElasticoSuspenso.AtualX = Exibir->AtualX;
    ElasticoSuspenso.AtualY = Exibir->AtualY;
    ElasticoSuspenso.Desenhado = Exibir->ElasticoDesenhado;
    CursorSuspenso = IndiceCursor;
    Comando.Suspenso = 0;
    DefinirEstado(0, 0, 0, 0);
    Comando.Suspenso = 1;
    DefinirElastico(0, 0, 0);
    FilaComandos.Clear();
    AtualizarTela();
}

void CGfx3D::ReativarComando() {
    // Whether a command is parked is told by the parked record itself, not by the message
    // saved with it: a command parked while the last message was empty must come back too,
    // or its prompt would wait on the suspension flag for ever.
    const bool estacionado = ComandoSuspenso.Estado != 0;
    if (!estacionado && !Comando.Suspenso) return;
    if (estacionado) CopiarCamposSuspensao(Comando, ComandoSuspenso);
    Comando.Suspenso = 0;
    if (estacionado) {
        Exibir->ModoElastico = ElasticoSuspenso.Modo;
        Exibir->AncoraX = ElasticoSuspenso.AncoraX;
        Exibir->AncoraY = ElasticoSuspenso.AncoraY;
        Exibir->AtualX = ElasticoSuspenso.AtualX;
        Exibir->AtualY = ElasticoSuspenso.AtualY;
        Exibir->ElasticoDesenhado = ElasticoSuspenso.Desenhado ? 1 : 0;
        DefinirCursor(CursorSuspenso);
    }
    EscreverMensagem("Reativando comando");
    if (!MensagemSuspensa.empty()) EscreverMensagem(MensagemSuspensa);
    // Said once: a later resumption must not bring back an older command's message.
    MensagemSuspensa.clear();
    AtualizarTela();
    ComandoSuspenso.Estado = 0;
}

void CGfx3D::FinalizarComando() {
    Comando.Suspenso = 0;
    ComandoSuspenso.Estado = 0;
    SelecionarTudo(false);
    DefinirEstado(0, 0, 0, 0);
    DefinirElastico(0, 0, 0);
    DefinirCursor(CursorNormal);
    Comando.RespostaInteira = 0;
    std::fill(std::begin(Comando.Parametros), std::end(Comando.Parametros), 0);
    Comando.ContadorPrompts = 0;
    Comando.RespostaX = Comando.RespostaY = Comando.RespostaZ = 0.0f;
    std::fill(std::begin(Comando.Reais), std::end(Comando.Reais), 0.0f);
    Comando.Suspenso = 0;
    AtualizarTela();
    FilaComandos.Clear();
    ComandoSuspenso.Estado = 0;
    MensagemSuspensa.clear();
}

CGfx3D::CTelaAdiada::CTelaAdiada(CGfx3D& vista) : v_(vista) {
    ++v_.telaAdiada_;
}

CGfx3D::CTelaAdiada::~CTelaAdiada() {
    if (--v_.telaAdiada_ == 0 && std::exchange(v_.telaPedida_, false)) v_.AtualizarTela();
}

void CGfx3D::FinalizarComandoAlterado(std::uint8_t atualizar) {
    const CTelaAdiada adiada(*this);
    ModeloAlterado(atualizar);
    FinalizarComando();
}

void CGfx3D::DefinirCursor(std::int32_t indice) {
    IndiceCursor = indice;
    if (Janela) Janela->setCursor(plat::CursorRegistrado(indice));
}

void CGfx3D::DefinirAlterado(bool alterado) {
    Modificado = alterado ? 1 : 0;
    const std::uint8_t valor = Modificado;
    EnviarMensagemGfx("BOTAO_SALVAR", &valor);
}

std::uint32_t CGfx3D::MascaraTipo(int tipo) {
    return 1u << (static_cast<unsigned>(tipo) % 32u);
}

std::uint32_t CGfx3D::MascaraExcetoTipo(int tipo) {
    return MascaraTipo(tipo) ^ 1023u;
}

void CGfx3D::SelecionarTudo(bool valor) {
    if (!Modelo) return;
    Modelo->Geometria.DefinirSelecao(valor);
    Modelo->Carregamentos.DefinirSelecao(valor);
}

int CGfx3D::RemoverBarrasSobrepostas() {
    if (!Modelo || RecusarTrocaDoModelo()) return 0;
    return Modelo->Geometria.Barras.RemoverDuplicadas();
}
