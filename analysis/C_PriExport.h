#pragma once
// Writer of the analysis input set: the structure, its loads and the analysis settings as
// the files the analysis library reads, all sharing one stem (the given path without its
// extension). It reaches the model only through the two enumerators and the host
// operations, so the files hold exactly what those answer. The header's counts are those of
// the records actually written; a count that does not fit its field refuses the export.
#include <string>
#include <vector>

#include "C_DxfExport.h"

class CPriExport : public CExport {
public:
    // 0 when every file was written; 1 when a service is unbound, a count does not fit its
    // header field or a file cannot be written (Erro() says which). Each file is written
    // whole under a fresh name and then put in place, so none is ever half written.
    int Exportar(const std::string& arquivo) override;

    // Degrees of freedom per node of the last export (3 or 6; 0 without bars) and the
    // structure code of the header (3 or 1024).
    int Gdl() const { return gdl_; }
    int CodigoEstrutura() const { return gdl_ == 3 ? 3 : 1024; }

private:
    int Op(int indice, int codigo, void* buffer) const {
        return HostOperacao.Funcao(HostOperacao.Contexto, indice, codigo, buffer);
    }
    int LerInteiro(int indice, int codigo) const;
    float LerReal(int indice, int codigo) const;
    void Ler6(int indice, int codigo, float v[6]) const;
    bool Gravar(const std::string& nome, const std::string& conteudo);

    int gdl_ = 0;
};
