// Dispatcher of the host operation service: category by category, with the one message line
// for an operation that failed inside.
#include "C_OperacoesHost.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "C_Analise.h"
#include "Numeros.h"
#include "Thread.h"

namespace operacoes {

int Despachar(std::span<const Operacao> tabela, const Pedido& p) {
    const int codigo = p.Codigo & (OP_MASCARA_CATEGORIA | OP_MASCARA_OPERACAO);
    const auto it = std::find_if(tabela.begin(), tabela.end(),
                                 [codigo](const Operacao& o) { return o.Codigo == codigo; });
    return it == tabela.end() ? 0 : it->Executar(p);
}

int Chave(const Pedido& p, bool& campo) {
    if (p.Leitura()) {
        Escrever<std::int32_t>(p, campo ? 1 : 0);
    } else {
        campo = Ler<std::int32_t>(p) != 0;
    }
    return 1;
}

std::int32_t Truncar(float valor) {
    if (!std::isfinite(valor)) throw ValorRecusado(NaoFinito);
    if (std::fabs(valor) >= 2147483520.0f) throw ValorRecusado("o valor não cabe num número inteiro");
    return static_cast<std::int32_t>(valor);
}

std::string LerTexto(const Pedido& p, std::size_t tamanho) {
    const char* texto = reinterpret_cast<const char*>(Bytes(p));
    return std::string(texto, strnlen(texto, tamanho - 1));
}

void EscreverTexto(const Pedido& p, std::string_view texto, std::size_t tamanho) {
    const std::size_t n = std::min(texto.size(), tamanho - 1);
    unsigned char* destino = Bytes(p);
    std::memcpy(destino, texto.data(), n);
    destino[n] = '\0';
}

int CampoTexto(const Pedido& p, char* campo, std::size_t tamanho) {
    if (p.Leitura()) {
        EscreverTexto(p, std::string_view(campo, strnlen(campo, tamanho)), tamanho);
    } else {
        const std::string texto = LerTexto(p, tamanho);
        std::memset(campo, 0, tamanho);
        std::memcpy(campo, texto.data(), texto.size());
    }
    return 1;
}

int CampoTexto(const Pedido& p, std::string& campo, std::size_t tamanho) {
    if (p.Leitura())
        EscreverTexto(p, campo, tamanho);
    else
        campo = LerTexto(p, tamanho);
    return 1;
}

void RecusarIdRepetido(const CEntidade* outro, const CEntidade* elemento, std::int32_t id, const char* de) {
    if (outro && outro != elemento) throw ValorRecusado("o Id " + std::to_string(id) + " já é " + de);
}

namespace {

// Host actions that reach the windows; only the model's data and the message line may be
// served on a plug-in's own thread (see plat::ChamadaExterna).
bool UsaJanelas(const Pedido& p) {
    const int categoria = (p.Codigo >> 16) & 0xF;
    if (categoria == 9) return true;
    if (categoria != 7) return false;
    const int codigo = p.Codigo & ~(OP_LEITURA | OP_POR_ID);
    return codigo != OP_MENSAGEM && codigo != OP_EXCLUIR_SELECIONADOS;
}

int Categoria(const Pedido& p) {
    if (plat::ServidoForaDaInterface() && UsaJanelas(p)) {
        throw ValorRecusado("uma thread do plugin não pode usar as janelas do programa");
    }
    switch ((p.Codigo >> 16) & 0xF) {
    case 1:
        return OperacaoBarra(p);
    case 2:
        return OperacaoNo(p);
    case 3:
    case 4:
        return OperacaoCarga(p);
    case 5:
        return OperacaoModelo(p);
    case 6:
        return OperacaoLayer(p);
    case 7:
        return AcaoHost(p);
    case 8:
        return FluxoPavimento(p);
    case 9:
        return Progresso(p);
    default:
        return 0;
    }
}

void LinhaDeRecusa(const Pedido& p, const std::string& motivo) {
    try {
        p.Vista.EscreverMensagem(
            plat::FormatarC("**Operação %x recusada: ", static_cast<unsigned>(p.Codigo)) + motivo);
    } catch (...) {
    }
}

void LinhaDeErro(const Pedido& p) {
    try {
        p.Vista.EscreverMensagem(plat::FormatarC("**Operação %x\t ieID: %d\t Elemento: %d\t Comando: %d",
                                                 static_cast<unsigned>(p.Codigo), p.Indice,
                                                 (p.Codigo >> 16) & 0xF, p.Codigo & 0xFFFFF));
    } catch (...) {
    }
}

// An operation refused or failed never answers that it was carried out, nor, where its answer
// is a position or a count, one the caller could take for it.
int Executar(CGfx3D& vista, int indice, int codigo, void* buffer) noexcept {
    const Pedido p{vista, indice, codigo, buffer};
    try {
        if (!vista.Modelo) return RespostaDeRecusaHost(codigo);
        return Categoria(p);
    } catch (const ForaDaLista&) {
        LinhaDeErro(p);
    } catch (const ValorRecusado& e) {
        LinhaDeRecusa(p, e.Motivo);
    } catch (const Recusa&) {
    } catch (...) {
        LinhaDeErro(p);
    }
    return RespostaDeRecusaHost(codigo);
}

} // namespace

} // namespace operacoes

int ExecutarOperacaoHost(CGfx3D& vista, int indice, int codigo, void* buffer) {
    try {
        // The analysis library's calculation thread calls in while the user-interface thread
        // waits: the model and the windows are touched on that thread only.
        return plat::ExecutarNaThreadInterface(
            [&] { return operacoes::Executar(vista, indice, codigo, buffer); });
    } catch (...) {
        return RespostaDeRecusaHost(codigo);
    }
}

void analise::Ligar() {
    CGfx3D::InstalarOperacoes(&ExecutarOperacaoHost);
}
