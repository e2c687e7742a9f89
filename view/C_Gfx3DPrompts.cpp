// The blocking prompts: integer, real, text, point, selection and keyword. Each declares the
// answer it waits for in the command state, waits in turns of the input pump while the
// answer parser works on the inputs, and echoes the question and its answer to the message
// window.
//
// Whether a waiting prompt still owns the command state is told by the prompt nesting
// counter: every prompt raises it and remembers the value, and a newer prompt (of a command
// typed while this one waited) or the end of a command changes it. The prompt then returns
// as interrupted as soon as its turn comes back.
#include "C_Gfx3D.h"

#include <cstring>

#include "FilaEntrada.h"
#include "Numeros.h"
#include "Texto.h"

namespace {

constexpr std::int32_t PassoPronto = 10;
constexpr const char* RotuloOcioso = "Comando:";
constexpr std::int32_t CursorNormal = 2;

// A prompt of a command typed while a view command runs over a parked one: the new command
// takes over, and the parked prompt finds itself interrupted when its turn comes back.
void AbandonarSuspenso(CGfx3D& v) {
    if (!v.Comando.Suspenso) return;
    v.Comando.Suspenso = 0;
    v.ComandoSuspenso.Estado = 0;
    v.MensagemSuspensa.clear();
}

// The wait shared by the integer, real and text prompts. true when the answer is ready; on
// an interruption the interpreter is back at idle and the label says so.
bool EsperarValor(CGfx3D& v, std::int32_t estado, std::int32_t tipo, std::string_view pergunta) {
    sComando& c = v.Comando;
    AbandonarSuspenso(v);
    const std::int32_t n = ++c.ContadorPrompts;
    v.DefinirPrompt(pergunta);
    v.DefinirEstado(estado, 0, EntradaComando::Teclado, tipo);
    for (;;) {
        v.ProcessarMensagem();
        // A transparent view command runs over this command: the prompt waits it out.
        while (c.Suspenso)
            v.ProcessarMensagem();
        if (c.ContadorPrompts == n) {
            if (c.Passo == PassoPronto) return true;
            if (c.Estado == estado) continue;
        }
        v.DefinirPrompt(RotuloOcioso);
        v.DefinirEstado(0, 0, 0, 0);
        return false;
    }
}

// The answer echoed after the question: a backspace joins it to the question's line.
void Ecoar(CGfx3D& v, std::string_view pergunta, const std::string& eco) {
    v.EscreverMensagem(std::string(pergunta));
    v.EscreverMensagem("\b (" + eco + ")");
}

std::string TextoDaResposta(const CGfx3D& v) {
    return std::string(v.TextoResposta, strnlen(v.TextoResposta, sizeof v.TextoResposta));
}

} // namespace

int CGfx3D::PedirInteiro(std::string_view pergunta, std::int32_t& resposta) {
    if (!EsperarValor(*this, ecPedirInteiro, 1, pergunta)) return 1;
    resposta = Comando.RespostaInteira;
    DefinirPrompt(RotuloOcioso);
    Ecoar(*this, pergunta, std::to_string(resposta));
    DefinirEstado(0, 0, 0, 0);
    return 0;
}

int CGfx3D::PedirReal(std::string_view pergunta, float& resposta) {
    if (!EsperarValor(*this, ecPedirReal, 2, pergunta)) return 1;
    resposta = Comando.RespostaX;
    DefinirPrompt(RotuloOcioso);
    Ecoar(*this, pergunta, plat::FormatarC("%0g", static_cast<double>(resposta)));
    DefinirEstado(0, 0, 0, 0);
    return 0;
}

int CGfx3D::PedirTexto(std::string_view pergunta, std::string& resposta) {
    if (!EsperarValor(*this, ecPedirTexto, 3, pergunta)) return 1;
    resposta = TextoDaResposta(*this);
    DefinirPrompt(RotuloOcioso);
    Ecoar(*this, pergunta, resposta);
    DefinirEstado(0, 0, 0, 0);
    return 0;
}

int CGfx3D::PedirPonto(std::string_view pergunta, float resposta[3]) {
    sComando& c = Comando;
    AbandonarSuspenso(*this);
    const std::int32_t n = ++c.ContadorPrompts;
    // Cleared first, so that a 1 left by an earlier "ENTER" cannot make a "CANCELAR" of this
    // prompt look like an "ENTER" to the caller.
    c.RespostaInteira = 0;
    DefinirPrompt(pergunta);
    DefinirEstado(ecPedirPonto, 0, EntradaComando::Mouse | EntradaComando::Teclado, 4);
    DefinirCursor(CursorNormal);
    for (;;) {
        if (!SemLinhaElastica) DefinirElastico3D(Orto ? 7 : 4, c.RespostaX, c.RespostaY, c.RespostaZ);
        ProcessarMensagem();
        // A transparent view command runs over this command: the prompt waits it out.
        while (c.Suspenso)
            ProcessarMensagem();
        if (c.ContadorPrompts != n) {
            DefinirPrompt(RotuloOcioso);
            DefinirEstado(0, 0, 0, 0);
            return 1;
        }
        if (c.Passo == PassoPronto) {
            DefinirEstado(0, 0, 0, 0);
            resposta[0] = c.RespostaX;
            resposta[1] = c.RespostaY;
            resposta[2] = c.RespostaZ;
            DefinirPrompt(RotuloOcioso);
            Ecoar(*this, pergunta,
                  plat::FormatarC("%0g %0g %0g", static_cast<double>(resposta[0]),
                                  static_cast<double>(resposta[1]), static_cast<double>(resposta[2])));
            return 0;
        }
        if (c.Estado != ecPedirPonto) {
            // The state that interrupted the prompt stays: "ENTER" left it idle with
            // RespostaInteira 1, so the caller can tell it from other interruptions.
            DefinirPrompt(RotuloOcioso);
            return 1;
        }
    }
}

int CGfx3D::SelecionarEntidades(std::string_view pergunta, std::uint32_t tipos, std::uint32_t tiposBarra) {
    sComando& c = Comando;
    AbandonarSuspenso(*this);
    const std::int32_t n = ++c.ContadorPrompts;
    c.MascaraEntrada = tipos;
    c.MascaraTiposBarra = tiposBarra != 0 ? tiposBarra : 1023u;
    DefinirCursor(4);
    DefinirPrompt(pergunta);
    DefinirEstado(ecSelecionar, 0, tipos | EntradaComando::Mouse | EntradaComando::Teclado, 5);
    DefinirCursor(ModoSelecao == 1 ? 5 : ModoSelecao == 2 ? 7 : 4);

    const auto interromper = [&] {
        DefinirPrompt(RotuloOcioso);
        DefinirEstado(0, 0, 0, 0);
        DefinirCursor(CursorNormal);
        return 1;
    };
    for (;;) {
        ProcessarMensagem();
        while (c.Suspenso)
            ProcessarMensagem();
        if (c.ContadorPrompts != n) return interromper();
        if (c.Passo == PassoPronto) break;
        if (c.Estado != ecSelecionar) return interromper();
    }

    DefinirEstado(0, 0, 0, 0);
    const CGeometria& g = Modelo->Geometria;
    int total = 0;
    if (tipos & (EntradaComando::Barras | EntradaComando::UmaBarra)) total += g.Barras.ContarSelecionados();
    if (tipos & (EntradaComando::Nos | EntradaComando::UmNo)) total += g.Nos.ContarSelecionados();
    if (tipos & EntradaComando::CargasConcentradas)
        total += Modelo->Carregamentos.Concentradas.ContarSelecionados();
    if (tipos & EntradaComando::CargasDistribuidas)
        total += Modelo->Carregamentos.Distribuidas.ContarSelecionados();
    if (tipos & EntradaComando::Eixos) total += g.Eixos.ContarSelecionados();
    EscreverMensagem(std::string(pergunta));
    if (total == 0)
        EscreverMensagem("\b (nenhuma entidade selecionada)");
    else if (total == 1)
        EscreverMensagem("\b (1 entidade selecionada)");
    else
        EscreverMensagem(plat::FormatarC("\b (%d entidades selecionadas)", total));
    DefinirPrompt(RotuloOcioso);
    DefinirCursor(CursorNormal);
    return 0;
}

int CGfx3D::PedirOpcao(std::string_view pergunta, std::string_view lista, std::string* escolha) {
    sComando& c = Comando;
    AbandonarSuspenso(*this);
    const std::int32_t n = ++c.ContadorPrompts;
    for (;;) {
        EscreverMensagem(std::string(pergunta));
        perguntaOpcao_ = pergunta;
        DefinirEstado(ecPedirOpcao, 0, EntradaComando::Teclado, 3);
        for (;;) {
            ProcessarFilaComandos();
            while (c.Suspenso)
                ProcessarMensagem();
            if (c.ContadorPrompts != n || (c.Estado != ecPedirOpcao && c.Passo != PassoPronto)) {
                DefinirEstado(0, 0, 0, 0);
                return 1;
            }
            if (c.Passo == PassoPronto) break;
        }
        std::string palavra;
        const int indice = CompararOpcao(TextoDaResposta(*this), lista, &palavra);
        if (indice < 0) {
            // Asked again from the question on.
            EscreverMensagem("Opção não reconhecida");
            continue;
        }
        EscreverMensagem("\b (" + palavra + ")");
        if (escolha) *escolha = palavra;
        DefinirEstado(0, 0, 0, 0);
        c.RespostaInteira = indice;
        return 0;
    }
}

std::string CGfx3D::PerguntaOpcaoPendente() const {
    return Comando.Estado == ecPedirOpcao ? perguntaOpcao_ : std::string();
}

int CGfx3D::CompararOpcao(std::string_view resposta, std::string_view lista, std::string* escolha) {
    if (resposta.empty()) return -1;
    int indice = 0;
    std::size_t i = 0;
    while (i < lista.size()) {
        if (lista[i] == ' ') {
            ++i;
            continue;
        }
        const std::size_t fim = std::min(lista.find(' ', i), lista.size());
        std::string_view palavra = lista.substr(i, fim - i);
        i = fim;
        const bool padrao = palavra.front() == '*';
        if (padrao) palavra.remove_prefix(1);
        // The right mouse button and an empty command line both say "ENTER": the default.
        if (plat::IguaisSemCaixa(resposta, palavra) || (padrao && plat::IguaisSemCaixa(resposta, "ENTER"))) {
            if (escolha) *escolha = std::string(palavra);
            return indice;
        }
        ++indice;
    }
    return -1;
}
