open
examples/portico.bw3
ZEN
saveas
build/portico-copia.bw3
PAGINA Dimensionamento
DB
tudo
ENTER
save
