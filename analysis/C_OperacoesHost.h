#pragma once
// The host operation service: one dispatcher by category and one table of operations per
// category, each operation a small function of the request. The view hands every code to
// ExecutarOperacaoHost, which the program binds once for the process at start-up.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "C_Gfx3D.h"
#include "OperacoesHost.h"

// The service as the view calls it: marshalled onto the user-interface thread, never throws.
// analise::Ligar binds it into the view.
int ExecutarOperacaoHost(CGfx3D& vista, int indice, int codigo, void* buffer);

namespace operacoes {

// One call of the service.
struct Pedido {
    CGfx3D& Vista;
    int Indice;
    int Codigo;
    void* Buffer;

    bool Leitura() const { return (Codigo & OP_LEITURA) != 0; }
    bool PorId() const { return (Codigo & OP_POR_ID) != 0; }
    CModelo& Modelo() const { return *Vista.Modelo; }
};

// An index, Id or target position outside its list: the answer is 0, nothing changed.
struct ForaDaLista : std::exception {
    const char* what() const noexcept override { return "fora da lista"; }
};
// A value the operation does not take (a code outside its set, a number that is not finite,
// a value the editor's own forms and rules refuse): the answer is 0, nothing changed, and the
// line "**Operação <code> recusada: " gives the reason, in the words the editor uses for it.
struct ValorRecusado : std::exception {
    explicit ValorRecusado(std::string motivo) : Motivo(std::move(motivo)) {}
    const char* what() const noexcept override { return Motivo.c_str(); }
    std::string Motivo;
};
inline constexpr const char* EstadosDemais = "o modelo já tem o máximo de estados de ações";
// Refuses with the reason unless it is empty (a check of the model that found nothing).
inline void Recusar(std::string motivo) {
    if (!motivo.empty()) throw ValorRecusado(std::move(motivo));
}
// A missing buffer: the answer is 0, silently, nothing changed.
struct Recusa : std::exception {
    const char* what() const noexcept override { return "recusada"; }
};

using Manipulador = int (*)(const Pedido& p);
struct Operacao {
    int Codigo; // category * 0x10000 + operation
    Manipulador Executar;
};
// Runs the operation of the table named by the code's low 20 bits; 0 when none.
int Despachar(std::span<const Operacao> tabela, const Pedido& p);

// The category tables.
int OperacaoBarra(const Pedido& p);
int OperacaoNo(const Pedido& p);
int OperacaoCarga(const Pedido& p);
int OperacaoModelo(const Pedido& p);
int OperacaoLayer(const Pedido& p);
int AcaoHost(const Pedido& p);
int FluxoPavimento(const Pedido& p);
int Progresso(const Pedido& p);

// ---- Buffer access. Every value is copied byte-wise: the caller's buffer has no alignment.
inline unsigned char* Bytes(const Pedido& p) {
    if (!p.Buffer) throw Recusa();
    return static_cast<unsigned char*>(p.Buffer);
}
inline constexpr const char* NaoFinito = "o valor não é um número finito";
// A real number that is not finite is no value of the model: refused.
template <class T> T Ler(const Pedido& p, int i = 0) {
    T v;
    std::memcpy(&v, Bytes(p) + i * sizeof(T), sizeof(T));
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(v)) throw ValorRecusado(NaoFinito);
    }
    return v;
}
template <class T> void Escrever(const Pedido& p, T v, int i = 0) {
    std::memcpy(Bytes(p) + i * sizeof(T), &v, sizeof(T));
}
// Pointer-sized address.
inline void EscreverEndereco(const Pedido& p, const void* endereco) {
    Escrever(p, endereco);
}
// The field into the buffer (read) or the buffer into the field (write).
template <class T> int Campo(const Pedido& p, T& campo) {
    if (p.Leitura())
        Escrever(p, campo);
    else
        campo = Ler<T>(p);
    return 1;
}
// A field in one direction only: copied into the buffer whatever the direction.
template <class T> int Valor(const Pedido& p, T valor) {
    Escrever(p, valor);
    return 1;
}
// A boolean as int32 0/1; a nonzero value sets it.
int Chave(const Pedido& p, bool& campo);
// A whole number held as a float32 in the buffer: truncated toward zero; a value that is not
// a number or does not fit refuses the write (ValorRecusado).
std::int32_t Truncar(float valor);
// The buffer's text, at most `tamanho` - 1 characters (it stops at its zero).
std::string LerTexto(const Pedido& p, std::size_t tamanho);
// Copies the text, cut to `tamanho` - 1 characters, with its zero.
void EscreverTexto(const Pedido& p, std::string_view texto, std::size_t tamanho);
// A fixed text field of the model: read out, or written in cut to the field.
int CampoTexto(const Pedido& p, char* campo, std::size_t tamanho);
// A text of the model without a fixed field: read out cut to `tamanho`, or set from the
// buffer cut likewise.
int CampoTexto(const Pedido& p, std::string& campo, std::size_t tamanho);
// An identity is one element's own: `outro`, the element that already has it, must be none
// or `elemento` itself; `de` says whose it is ("de outra barra").
void RecusarIdRepetido(const CEntidade* outro, const CEntidade* elemento, std::int32_t id, const char* de);
// The element at a position of a list; ForaDaLista outside it.
template <class T, class L> T& Elemento(const L& lista, int posicao) {
    auto* e = lista.Item(posicao);
    if (!e) throw ForaDaLista();
    return *static_cast<T*>(e);
}

} // namespace operacoes
