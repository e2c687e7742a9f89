// Category 2: the nodes, their supports, springs, prescribed displacements and coordinates.
#include "C_OperacoesHost.h"

#include <algorithm>
#include <iterator>

#include "U_unidades.h"

namespace operacoes {

namespace {

CListaPontos& Nos(const Pedido& p) {
    return p.Modelo().Geometria.Nos;
}
// Takes p.Indice as a position, even when the request carries the Id flag; Elemento throws
// ForaDaLista outside the list.
CPonto& No(const Pedido& p) {
    return Elemento<CPonto>(Nos(p), p.Indice);
}

// Six float32 in the order tx, ty, tz, rx, ry, rz.
template <class T> int Seis(const Pedido& p, T (&campo)[6]) {
    if (p.Leitura()) {
        for (int i = 0; i < 6; ++i)
            Escrever(p, static_cast<float>(campo[i]), i);
        return 1;
    }
    // All six are read before the first is stored: Ler may throw on the last one, and the node
    // would be left half changed.
    float v[6];
    for (int i = 0; i < 6; ++i)
        v[i] = Ler<float>(p, i);
    for (int i = 0; i < 6; ++i)
        campo[i] = static_cast<T>(v[i]);
    return 1;
}

// Each restraint code is free or held, and the same value as a spring never pulls, as the
// supports form takes them.
int Vinculos(const Pedido& p) {
    CPonto& no = No(p);
    if (p.Leitura()) return Seis(p, no.Restricoes);
    // A write sets both Restricoes and Molas from the same six numbers, while a read returns only
    // Restricoes.
    float v[6];
    std::int32_t codigos[6];
    for (int i = 0; i < 6; ++i) {
        v[i] = Ler<float>(p, i);
        // The code is truncated but the spring keeps the full value: 0.9 gives code 0 and spring
        // 0.9, each checked on its own.
        codigos[i] = Truncar(v[i]);
        Recusar(CPonto::RecusaVinculo(codigos[i]));
        Recusar(CPonto::RecusaMola(v[i]));
    }
    // Reached only when all six values have passed both checks.
    for (int i = 0; i < 6; ++i) {
        no.Restricoes[i] = codigos[i];
        no.Molas[i] = v[i];
    }
    return 1;
}

// Changes the springs alone; unlike Vinculos, it leaves the restraint codes as they are.
int Molas(const Pedido& p) {
    CPonto& no = No(p);
    if (p.Leitura()) return Seis(p, no.Molas);
    float v[6];
    for (int i = 0; i < 6; ++i) {
        v[i] = Ler<float>(p, i);
        Recusar(CPonto::RecusaMola(v[i]));
    }
    std::copy(std::begin(v), std::end(v), no.Molas);
    return 1;
}

// The direction changes the operation: a write moves the node at p.Indice, while a read ignores
// p.Indice and looks for a node near the given point.
int Buscar(const Pedido& p) {
    const float x = Ler<float>(p, 0), y = Ler<float>(p, 1), z = Ler<float>(p, 2);
    if (!p.Leitura()) {
        CPonto& no = No(p);
        no.X = x;
        no.Y = y;
        no.Z = z;
        return 1;
    }
    // One centimetre in the model's length unit.
    const auto tolerancia = static_cast<float>(
        ConverterUnidadesInt(UNID_SEM_FORCA, UNID_CM, UNID_SEM_FORCA, UnidadeComprimentoAtual, 1.0L));
    // The tolerance is 0.01 when working in metres, 1 in centimetres and 10 in millimetres.
    const CPonto* no = Nos(p).BuscarNo(x, y, z, tolerancia);
    const std::int32_t numero = no ? no->Numero : -1;
    // The number replaces the x coordinate in the buffer and is also the answer: node 12 gives
    // 12.0 and 12, no node gives -1 in both.
    Escrever(p, static_cast<float>(numero));
    return numero;
}

int Coordenadas(const Pedido& p) {
    // With the Id flag p.Indice is an Id, otherwise a position. BuscarPorId answers null when it
    // finds none, which the next test handles; No throws by itself.
    CPonto* no = p.PorId() ? Nos(p).BuscarPorId(p.Indice) : &No(p);
    if (!no) throw ForaDaLista();
    if (p.Leitura()) {
        Escrever(p, no->X, 0);
        Escrever(p, no->Y, 1);
        Escrever(p, no->Z, 2);
    } else {
        const float x = Ler<float>(p, 0), y = Ler<float>(p, 1), z = Ler<float>(p, 2);
        no->X = x;
        no->Y = y;
        no->Z = z;
    }
    return 1;
}

// A read takes p.Indice as an Id and gives an address; a write takes it as a position and gives
// that node a new Id.
int Endereco(const Pedido& p) {
    if (p.Leitura()) {
        // Always by identity; null when no node has it.
        EscreverEndereco(p, Nos(p).BuscarPorId(p.Indice));
        return 1;
    }
    CPonto& no = No(p);
    const std::int32_t id = Ler<std::int32_t>(p);
    // Giving a node the Id it already has is accepted, since the node found is the node itself.
    RecusarIdRepetido(Nos(p).BuscarPorId(id), &no, id, "de outro nó");
    no.Id = id;
    return 1;
}

int Diafragma(const Pedido& p) {
    CPonto& no = No(p);
    if (p.Leitura()) return Valor(p, static_cast<float>(no.MarcaAnalise));
    // The mark travels as a float32 and is cut toward zero, so 2.9 becomes 2. A mark of 1 takes
    // the node out of the count of OP_NUM_NOS_ANALISE.
    const std::int32_t marca = Truncar(Ler<float>(p));
    Recusar(CPonto::RecusaMarcaDiafragma(marca));
    no.MarcaAnalise = marca;
    return 1;
}

constexpr Operacao Tabela[] = {
    {OP_NO_VINCULOS, &Vinculos},
    {OP_NO_RECALQUES, [](const Pedido& p) { return Seis(p, No(p).Cedimentos); }},
    {OP_NO_MOLAS, &Molas},
    {OP_NO_RENUMERAR,
     [](const Pedido& p) {
         // Acts on the whole list; neither the index nor the buffer is used.
         Nos(p).Renumerar();
         return 1;
     }},
    {OP_NO_SELECIONADO, [](const Pedido& p) { return Chave(p, No(p).Selecionado); }},
    {OP_NO_BUSCAR, &Buscar},
    {OP_NO_COORDENADAS, &Coordenadas},
    {OP_NO_AUX, [](const Pedido& p) { return Campo(p, No(p).Aux); }},
    {OP_NO_ENDERECO, &Endereco},
    {OP_NO_DIAFRAGMA, &Diafragma},
};

} // namespace

int OperacaoNo(const Pedido& p) {
    return Despachar(Tabela, p);
}

} // namespace operacoes
