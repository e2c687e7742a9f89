#pragma once
// What the undo snapshots need from the connection code. A snapshot stores each connection
// as plain data (its bars, central node, family, data-record integers, hypothesis ratios,
// steel parts and data lines); the connection code turns a connection into that data and
// puts the data back into the list, so the snapshot format does not depend on its classes.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CEntidade;
class CLinha;
class CPonto;
class CListaLigacoes;

struct SInstantaneoLigacao {
    static constexpr int MaximoBarras = 10;
    std::vector<CLinha*> Barras; // main element first; at most MaximoBarras
    CPonto* No = nullptr;        // central node
    std::int32_t Familia = 0;
    // Data record: type, the two integers, the result flag.
    std::int32_t Dados[4] = {};
    std::vector<float> Razoes; // result ratio of each force hypothesis
    struct SAco {
        std::string Nome; // at most 199 characters
        std::string Grau; // at most 199 characters
        float Fy = 1.0f, Fu = 1.0f;
    };
    std::vector<SAco> Acos;
    std::vector<std::string> Linhas; // name=value data lines, at most 199 characters each
};

struct SServicosLigacaoInstantaneo {
    // Describes the connection; false when it cannot (it is then left out of the snapshot).
    std::function<bool(const CEntidade& ligacao, SInstantaneoLigacao& dados)> Descrever;
    // Puts the data into the connection at the position, or into a new connection appended
    // to the list when the position is the list's count.
    std::function<void(CListaLigacoes& lista, int posicao, const SInstantaneoLigacao& dados)> Aplicar;
};
